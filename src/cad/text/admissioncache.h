#pragma once

#include <QHash>
#include <QtGlobal>

#include <array>
#include <cstring>
#include <list>

namespace Corva {

// A cost-bounded least-recently-used cache that will not let a newcomer push out entries used
// more often than the newcomer. Use frequency is estimated with a count-min sketch of 4 rows ×
// 4096 saturating byte counters, halved every 16384 recorded accesses so that old popularity
// fades. A burst of one-off keys (a long list scrolled once) therefore cannot evict the labels
// painted every frame.
//
// Costs are positive integers (about 1 KiB per unit where callers estimate memory). Not
// thread-safe: one instance per thread.
template <typename K, typename V>
class AdmissionCache
{
public:
    struct Entry
    {
        K key;
        V value;
        int cost = 1;
    };

    explicit AdmissionCache(int capacity)
        : m_capacity(capacity)
    {
        clearSketch();
    }

    int capacity() const { return m_capacity; }
    int totalCost() const { return m_totalCost; }
    qsizetype size() const { return m_index.size(); }
    bool contains(const K& key) const { return m_index.contains(key); }
    quint64 recordCount() const { return m_records; }

    // Counts one access of the key.
    void record(const K& key)
    {
        ++m_records;
        if (m_records % kAgeing == 0) {
            for (auto& row : m_sketch)
                for (quint8& c : row)
                    c = quint8(c >> 1);
        }
        const std::array<int, 4> cells = cellsOf(key);
        for (int r = 0; r < 4; ++r) {
            quint8& c = m_sketch[r][cells[r]];
            if (c < 255)
                ++c;
        }
    }

    // Smallest of the key's four counters.
    int estimate(const K& key) const
    {
        const std::array<int, 4> cells = cellsOf(key);
        int m = 255;
        for (int r = 0; r < 4; ++r)
            m = std::min<int>(m, m_sketch[r][cells[r]]);
        return m;
    }

    // Takes the value; true when admitted. A refused value is destroyed. A key already cached
    // is dropped first, so a refused re-insertion leaves it absent.
    bool insert(const K& key, V value, int cost)
    {
        if (cost < 1 || cost > m_capacity)
            return false;
        remove(key);
        const int wanted = estimate(key);
        int free = m_capacity - m_totalCost;
        bool admit = free >= cost;
        if (!admit) {
            for (auto it = m_entries.end(); it != m_entries.begin();) {
                --it;
                if (estimate(it->key) >= wanted)
                    return false; // ties refuse
                free += it->cost;
                if (free >= cost || it == m_entries.begin()) {
                    admit = true;
                    break;
                }
            }
        }
        if (!admit)
            return false;
        while (!m_entries.empty() && m_totalCost > m_capacity - cost)
            removeOldest();
        m_entries.push_front(Entry{key, std::move(value), cost});
        m_index.insert(key, m_entries.begin());
        m_totalCost += cost;
        return true;
    }

    // Records the access; on a hit moves the entry to the front.
    V* object(const K& key)
    {
        record(key);
        const auto found = m_index.find(key);
        if (found == m_index.end())
            return nullptr;
        m_entries.splice(m_entries.begin(), m_entries, found.value());
        return &m_entries.front().value;
    }

    bool remove(const K& key)
    {
        const auto found = m_index.find(key);
        if (found == m_index.end())
            return false;
        m_totalCost -= found.value()->cost;
        m_entries.erase(found.value());
        m_index.erase(found);
        return true;
    }

    void removeOldest()
    {
        Q_ASSERT(!m_entries.empty());
        if (m_entries.empty())
            return;
        const Entry& last = m_entries.back();
        m_totalCost -= last.cost;
        m_index.remove(last.key);
        m_entries.pop_back();
    }

    // Drops every entry and resets the statistics; the capacity stays.
    void clear()
    {
        m_index.clear();
        m_entries.clear();
        m_totalCost = 0;
        m_records = 0;
        clearSketch();
    }

private:
    static constexpr quint64 kAgeing = 16384;
    static constexpr std::array<quint32, 4> kMultipliers = {0x9E3779B1u, 0x2423441Cu, 0xAA0F0E87u,
                                                             0x2FFAD8F2u};

    static std::array<int, 4> cellsOf(const K& key)
    {
        const size_t h = qHash(key, size_t(0));
        const quint32 a = quint32(h ^ (h >> 17));
        std::array<int, 4> cells{};
        for (int r = 0; r < 4; ++r) {
            const quint32 x = a * kMultipliers[r];
            cells[r] = int((x ^ (x >> 13)) & 0xFFFu);
        }
        return cells;
    }

    void clearSketch()
    {
        for (auto& row : m_sketch)
            row.fill(0);
    }

    std::list<Entry> m_entries; // front = most recently used
    QHash<K, typename std::list<Entry>::iterator> m_index;
    std::array<std::array<quint8, 4096>, 4> m_sketch{};
    quint64 m_records = 0;
    int m_capacity = 0;
    int m_totalCost = 0;
};

} // namespace Corva

#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Corva {

// Reads a whole file; false when it cannot be opened or read.
bool readDwgFileBytes(const std::string& path, std::vector<uint8_t>& out);

} // namespace Corva

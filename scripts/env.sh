# Sourced by run.sh and test.sh: ccache settings that let a fresh clone in another
# folder hit the cache that a developer's own builds filled.
repo_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
export CCACHE_BASEDIR="$repo_root"
export CCACHE_NOHASHDIR=1
export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-8G}"

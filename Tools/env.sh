# Sourced by the run and test commands: bootstrap, the job count and a
# ccache that a fresh clone in another folder still hits.
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/Tools/bootstrap.sh"
export CCACHE_BASEDIR="$root"
export CCACHE_NOHASHDIR=1
export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-10G}"
jobs="$(bash "$root/Tools/jobs.sh")"

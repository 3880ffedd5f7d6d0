#!/usr/bin/env bash
# Prints how many build or test jobs this machine runs at once: one per
# processor, but no more than the available memory holds. Sanitized jobs
# measured here peak at 0.55 GB for the largest compile (a jumbo batch), 1.15
# GB for a link of a test program (mold) and 0.6 GB for a test program's run,
# so each job is given 1.25 GB.
set -euo pipefail
per_job_kb=$((1250 * 1024))
available_kb=$(awk '/^MemAvailable:/ { print $2 }' /proc/meminfo)
jobs=$((available_kb / per_job_kb))
processors=$(nproc)
((jobs > processors)) && jobs=$processors
((jobs < 1)) && jobs=1
echo "$jobs"

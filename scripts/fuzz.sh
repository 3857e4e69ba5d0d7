#!/usr/bin/env bash
# Fuzzes the link table's loader and lookup for the given seconds (default 60), seeded with
# the test tables and guided by AFL++'s XML dictionary, then the movie reader as long, seeded
# with the test movies. Builds the fuzz preset (clang-14). Inputs they find new go to
# build/fuzz/corpus and build/fuzz/movie-corpus, failing ones to build/fuzz/findings/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz
mkdir -p build/fuzz/corpus build/fuzz/findings
build/fuzz/bin/link_table_fuzzer -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
  -dict=/usr/share/doc/afl++-doc/afl/dictionaries/xml.dict \
  -artifact_prefix=build/fuzz/findings/ \
  build/fuzz/corpus tests/fixtures/hostile tests/fixtures/tables
mkdir -p build/fuzz/movie-corpus
build/fuzz/bin/movie_fuzzer -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
  -artifact_prefix=build/fuzz/findings/ \
  build/fuzz/movie-corpus tools/swf/tests/fixtures tools/guide-links/tests/fixtures/movie

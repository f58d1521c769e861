#!/usr/bin/env bash
# Builds the archive reader's libFuzzer target with clang (address sanitizer
# on) and runs it for a bounded time over a seed corpus of Info-ZIP archives.
# Usage: run-fuzzer.sh ROOT BUILD_DIR [SECONDS]
set -euo pipefail
root=$1
build=$2
seconds=${3:-20}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

clang++ -std=c++20 -O1 -g -fsanitize=fuzzer,address -I"$root" -DVORNAXIS_FRAMEWORK_CORE \
  "$root/tests/components/zip/fuzz/ZipReadFuzzer.cpp" "$root"/components/zip/*.cpp \
  "$build/framework/libframework_core.a" \
  $(pkg-config --libs Qt6Core Qt6Network libcurl zlib) \
  -o "$work/fuzzer"

mkdir -p "$work/corpus" "$work/src"
cd "$work/src"
head -c 3000 /dev/urandom | base64 > text.txt
head -c 700 /dev/urandom > noise.bin
: > empty.txt
zip -q -0 "$work/corpus/stored.zip" text.txt noise.bin empty.txt
zip -q -9 -z "$work/corpus/deflated.zip" text.txt noise.bin <<< "comment"
zip -q -P pw "$work/corpus/encrypted.zip" text.txt
zip -q -fz "$work/corpus/zip64.zip" text.txt empty.txt
cat text.txt | zip -q - - > "$work/corpus/streamed.zip"

cd "$work"
./fuzzer -max_total_time="$seconds" -rss_limit_mb=1024 -timeout=10 -max_len=20000 \
  -print_final_stats=1 corpus 2>&1 | tail -15

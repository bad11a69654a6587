#!/usr/bin/env bash
# Runs one libFuzzer target for a while: ./fuzz.sh TARGET SECONDS
# TARGET is the name of tests/fuzz/TARGET_fuzz.cpp (for example xml). The
# target is built with clang, libFuzzer, AddressSanitizer and UBSan in
# build/fuzz and runs on a copy of its seed corpus (build/fuzz/corpus-TARGET),
# so that the inputs it finds do not flood tests/fuzz/corpus. A crashing input
# is saved under build/fuzz/artifacts-TARGET/ and the script exits non-zero.
set -euo pipefail
cd "$(dirname "$0")"

usage() {
  echo "usage: $0 TARGET SECONDS" >&2
  echo "targets:" $(ls tests/fuzz/*_fuzz.cpp 2>/dev/null | sed 's|.*/||; s|_fuzz\.cpp$||') >&2
  exit 2
}
[[ $# -eq 2 ]] || usage
target=$1
seconds=$2
[[ -f "tests/fuzz/${target}_fuzz.cpp" ]] || { echo "error: no tests/fuzz/${target}_fuzz.cpp" >&2; usage; }
[[ "$seconds" =~ ^[0-9]+$ && "$seconds" -gt 0 ]] || { echo "error: SECONDS must be a positive whole number" >&2; usage; }
[[ -d "tests/fuzz/corpus/${target}" ]] || { echo "error: no seed corpus tests/fuzz/corpus/${target}/" >&2; exit 2; }

# clang 14 and its runtime (libclang-rt-14-dev holds libFuzzer), only when missing.
./tools/install-deps.sh clang-14 libclang-rt-14-dev cmake zlib1g-dev

build=build/fuzz
CC=clang-14 CXX=clang++-14 cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Debug -DDRAVONIK_FUZZ=ON >/dev/null
cmake --build "$build" --target "${target}_fuzz" -j "$(nproc)"

corpus="$build/corpus-$target"
artifacts="$build/artifacts-$target"
mkdir -p "$corpus" "$artifacts"
cp -R "tests/fuzz/corpus/$target/." "$corpus/"

echo "Fuzzing $target for $seconds s on $corpus"
rc=0
"$build/tests/fuzz/${target}_fuzz" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
  -artifact_prefix="$artifacts/" "$corpus" || rc=$?
if [[ $rc -ne 0 ]]; then
  echo "fuzz.sh: $target failed (exit $rc); the input is in $artifacts/" >&2
fi
exit $rc

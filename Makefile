# From a fresh clone: `make run` plays the game, `make test` runs the whole suite. Both install
# the missing Debian packages first (tools/packages.txt) and build the release configuration.
#
#   make run     the desktop game, or the demo played headless into out/demo/ without a display
#   make test    every test (unit, scene, JVM, window, acceptance scripts)
#   make bench   the performance report (one table, and the idle desktop game's CPU use)
#   make bench-micro  the micro-benchmarks (Google Benchmark)
#   make asan    the sanitizer build and its test suite
#   make monkey  a monkey run under the sanitizers (MONKEY_SEED, MONKEY_EVENTS)

RELEASE := build/release
ASAN := build/asan
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
MONKEY_SEED ?= 1
MONKEY_EVENTS ?= 20000

.PHONY: run test bench bench-micro asan monkey deps build clean

run: build
	@sh tools/run-game.sh $(RELEASE)

test: build
	ctest --preset release -j $(JOBS)

bench: build
	@$(RELEASE)/bench/velvet-bench
	@echo
	@sh bench/idle_cpu.sh $(RELEASE) 20

bench-micro: build
	@set -e; for b in $(RELEASE)/bench/bench_*; do \
	    [ -x "$$b" ] || continue; echo "== $$b"; "$$b"; done

deps:
	@sh tools/install-deps.sh

build: deps
	cmake --preset release
	cmake --build --preset release

asan: deps
	cmake --preset asan
	cmake --build --preset asan
	ctest --preset asan -j $(JOBS)

monkey: deps
	cmake --preset asan
	cmake --build --preset asan --target velvet-play
	$(ASAN)/bin/velvet-play --monkey $(MONKEY_SEED) --events $(MONKEY_EVENTS) --dump $(ASAN)/monkey.json --record $(ASAN)/monkey.play

clean:
	rm -rf build/release build/asan out/demo

# From a fresh clone: `make run` plays the game, `make test` runs the whole suite. Both install
# the missing Debian packages first (tools/packages.txt) and build the release configuration.
#
#   make run     the desktop game, or the demo played headless into out/demo/ without a display
#   make test    every test (unit, scene, JVM, window, acceptance scripts)
#   make bench   the benchmarks
#   make asan    the sanitizer build and its test suite
#   make monkey  a monkey run under the sanitizers (MONKEY_SEED, MONKEY_EVENTS)
#   make web     the game for the browser into build/web/ (needs emscripten)
#   make serve   serves build/web/ on localhost (WEB_PORT) and prints the address
#   make bench-web  the bunnymark in headless Chromium: our web build beside PixiJS 7

RELEASE := build/release
ASAN := build/asan
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
MONKEY_SEED ?= 1
MONKEY_EVENTS ?= 20000
WEB_PORT ?= 8000

.PHONY: run test bench asan monkey deps build clean web serve bench-web

run: build
	@sh tools/run-game.sh $(RELEASE)

test: build
	ctest --preset release -j $(JOBS)

bench: build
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

web: deps
	cmake --preset release
	@command -v emcmake >/dev/null || { echo "make web: emscripten is not installed (Debian: emscripten)"; exit 1; }
	cmake --build --preset release --target web

serve:
	@[ -f build/web/index.html ] || { echo "make serve: build/web/ is empty; run make web first"; exit 1; }
	@echo "Velvet Parlor: http://127.0.0.1:$(WEB_PORT)/ (Ctrl-C stops)"
	python3 -m http.server $(WEB_PORT) --bind 127.0.0.1 --directory build/web

bench-web: web
	@[ -d tests/web/node_modules/playwright-core ] || npm ci --prefix tests/web --no-audit --no-fund
	node tests/web/bench_web.js --site build/web

clean:
	rm -rf build/release build/asan build/web out/demo

# From a fresh clone: `make run` plays the game, `make test` runs the whole suite. Both install
# the missing Debian packages first (tools/packages.txt) and build the release configuration.
#
#   make run     the desktop game, or the demo played headless into out/demo/ without a display
#   make test    every test (unit, scene, JVM, window, acceptance scripts)
#   make bench   the performance report (one table, the memory at the title before and after a
#                tour of the scenes, and the idle desktop game's CPU use)
#   make bench-micro  the micro-benchmarks (Google Benchmark)
#   make asan    the sanitizer build and its test suite
#   make monkey  a monkey run under the sanitizers (MONKEY_SEED, MONKEY_EVENTS)
#   make soak    SOAK_EVENTS monkey events over SOAK_SEEDS seeds in parallel under the sanitizers,
#                then SOAK_SWAPS scene swaps through the runner (drawn and not) and the desktop
#                loop, checking the resident memory stays flat
#   make fuzz    each libFuzzer target (script parser, picture loading, stand-in manifests, fonts) for FUZZ_SECONDS
#   make tsan    the ThreadSanitizer build and its HTTP, runner and picture-making tests
#   make web     the game for the browser into build/web/ (needs emscripten): the page, the
#                engine, the pictures in packs by scene and girl, with .br and .gz copies
#   make serve   serves build/web/ on localhost (WEB_PORT) as a host should: compressed copies,
#                cache headers by name (tools/serve.js)
#   make bench-web  the page's load (bytes and time to the title and to the first tap, at full
#                speed and on a slow phone's line, beside the title-only limit), the offline second
#                visit, and the bunnymark beside PixiJS 7, in headless Chromium
#   make contact-sheet  each girl played through every scene and her salon hair in every style and
#                length, on one page: out/contact-sheet/index.html and contact-sheet.png

RELEASE := build/release
ASAN := build/asan
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
MONKEY_SEED ?= 1
MONKEY_EVENTS ?= 20000
SOAK_EVENTS ?= 1000000
SOAK_SEEDS ?= 8
SOAK_SEED ?= 1
SOAK_SWAPS ?= 10000
FUZZ_SECONDS ?= 60
# The tests that run under ThreadSanitizer: the HTTP client and transport, the log, and the runner.
TSAN_TESTS ?= ^(HttpClientTest|ServicesTest|LogTest|AnalyticsHttpTest|SilentServerTest|CurlTransport|CommandLine|Script)\.|^TrimmingTest\.PicturesMadeSideBySide|^PictureMemoryTest\.PicturesFirstShownTogether|^acceptance\.(analytics_endpoint|lifecycle|title_screen)$$

WEB_PORT ?= 8000

.PHONY: browser-driver run test bench bench-micro asan monkey soak fuzz tsan deps build clean web serve bench-web contact-sheet

run: build
	@sh tools/run-game.sh $(RELEASE)

test: build browser-driver
	ctest --preset release -j $(JOBS)

# The browser test's driver (playwright-core, from tests/web/package-lock.json): installed where
# npm is, so the suite run here is the one CI runs; without npm the browser test says it skips.
browser-driver:
	@if [ -d tests/web/node_modules/playwright-core ]; then :; \
	elif command -v npm >/dev/null 2>&1; then npm ci --prefix tests/web --no-audit --no-fund; \
	else echo "make test: npm is not installed (Debian: npm); the browser test will skip"; fi

bench: build
	@$(RELEASE)/bench/velvet-bench
	@echo
	@sh bench/tour_memory.sh $(RELEASE)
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

soak: deps
	cmake --preset asan
	cmake --build --preset asan --target velvet-play
	sh tools/soak.sh $(ASAN)/bin/velvet-play $(ASAN)/soak $(SOAK_EVENTS) $(SOAK_SEEDS) $(SOAK_SEED) $(JOBS)
	cmake --preset release
	cmake --build --preset release --target soak_memory
	@status=0; \
	$(RELEASE)/bin/soak_memory runner $(SOAK_SWAPS) || status=1; \
	$(RELEASE)/bin/soak_memory runner-shots $(SOAK_SWAPS) || status=1; \
	if command -v xvfb-run >/dev/null 2>&1; then \
	    xvfb-run -a -s "-screen 0 1024x768x24" $(RELEASE)/bin/soak_memory desktop $(SOAK_SWAPS) || status=1; \
	else echo "soak desktop: skipped, xvfb-run is not installed"; fi; \
	exit $$status

fuzz: deps
	cmake --preset fuzz
	cmake --build --preset fuzz --target script_fuzz picture_fuzz manifest_fuzz font_fuzz
	sh tools/fuzz.sh build/fuzz/fuzz build/fuzz/runs $(FUZZ_SECONDS)

tsan: deps
	cmake --preset tsan
	cmake --build --preset tsan --target test_engine test_http test_runner test_render velvet-play
	ctest --preset tsan -j $(JOBS) -R '$(TSAN_TESTS)'

web: deps
	cmake --preset release
	@command -v emcmake >/dev/null || { echo "make web: emscripten is not installed (Debian: emscripten)"; exit 1; }
	cmake --build --preset release --target web

serve:
	@[ -f build/web/index.html ] || { echo "make serve: build/web/ is empty; run make web first"; exit 1; }
	node tools/serve.js --dir build/web --port $(WEB_PORT)

bench-web: web browser-driver
	node tests/web/bench_web.js --site build/web

contact-sheet: build
	python3 tools/art/contact_sheet.py --runner $(RELEASE)/bin/velvet-play --out out/contact-sheet --check

clean:
	rm -rf build/release build/asan build/tsan build/fuzz build/web out/demo out/contact-sheet

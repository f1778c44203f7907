# The two everyday commands: `make play` and `make test`. Both install what is missing first.
# `make play` builds only the game (release); `make test` builds the tests (debug, sanitizers) and runs
# them; `make bench` builds and runs the benchmarks (release).
JOBS ?= $(shell nproc)
ARGS ?=
# The build's progress, not make's directory changes.
MAKEFLAGS += --no-print-directory
# For `play`: the sound driver's own complaints are filtered from the terminal (bash's process substitution).
SHELL := /bin/bash
# make fuzz: seconds each harness runs, and which harnesses (default: all of fuzz/).
FUZZ_SECONDS ?= 60
FUZZ_TARGETS ?=

.PHONY: play test bench soak fuzz deps release debug clean check-content web play-web bench-web

deps:
	@scripts/install-deps

release: deps
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS) -- --no-print-directory

debug: deps
	@cmake --preset debug >/dev/null
	@cmake --build --preset debug -j $(JOBS) -- --no-print-directory

play: deps
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS) --target emberloft -- --no-print-directory
	@build/emberloft $(ARGS) 2> >(grep --line-buffered -v -e '^ALSA lib ' -e '^ALSA: ' >&2)

# The browser test's page builds beside the debug build (scripts/build-tests), its em++ with WEB_JOBS.
WEB_JOBS ?= $(JOBS)
test: deps
	@cmake --preset debug >/dev/null
	@scripts/build-tests $(JOBS) $(WEB_JOBS)
	@scripts/run-tests $(JOBS)

# bench_soak takes several minutes and runs on its own: `make soak`.
bench: release
	@cmake --build --preset release -j $(JOBS) --target benches
	@for b in build/bench_*; do [ "$$b" = build/bench_soak ] && continue; [ -x "$$b" ] && echo "== $$b" && "$$b" || exit 1; done

soak: release
	@cmake --build --preset release -j $(JOBS) --target bench_soak
	@build/bench_soak

# The libFuzzer harnesses (clang, ASan + UBSan) in build-fuzz/, each run for FUZZ_SECONDS; fails on a crash.
fuzz: deps
	@cmake --preset fuzz >/dev/null
	@cmake --build --preset fuzz -j $(JOBS)
	@scripts/run-fuzz $(FUZZ_SECONDS) $(FUZZ_TARGETS)

# The browser build in build-web/page: Debian's emscripten, the libraries built once from Debian's sources
# into ~/.cache/emberloft-web, the pictures drawn by the desktop build. `make play-web` serves it.
WEB_PORT ?= 8080
web: release
	@web/build-page build/emberloft build-web $(JOBS)

play-web: web
	@web/serve.py build-web/page $(WEB_PORT)

# E1 under the bot in headless Chromium, timed by the page (web/bench-page).
bench-web: web
	@web/bench-page build-web/page

check-content: release
	@build/emberloft --check-content

clean:
	rm -rf build build-debug build-fuzz build-web

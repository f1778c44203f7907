# The two everyday commands: `make play` and `make test`. Both install what is missing first.
# `make play` builds only the game (release); `make test` builds the tests (debug, sanitizers) and runs
# them; `make bench` builds and runs the benchmarks (release).
JOBS ?= $(shell nproc)
ARGS ?=

.PHONY: play test bench deps release debug clean check-content

deps:
	@scripts/install-deps

release: deps
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS)

debug: deps
	@cmake --preset debug >/dev/null
	@cmake --build --preset debug -j $(JOBS)

play: deps
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS) --target emberloft
	@build/emberloft $(ARGS)

test: debug
	@cd build-debug && ctest --output-on-failure -j $(JOBS) --timeout 900

bench: release
	@cmake --build --preset release -j $(JOBS) --target benches
	@for b in build/bench_*; do [ -x "$$b" ] && echo "== $$b" && "$$b" || exit 1; done

check-content: release
	@build/emberloft --check-content

clean:
	rm -rf build build-debug

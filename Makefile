# The two everyday commands: `make play` and `make test`. Both install what is missing first.
JOBS ?= $(shell nproc)
ARGS ?=

.PHONY: play test bench soak deps release debug clean check-content

deps:
	@scripts/install-deps

release: deps
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS)

debug: deps
	@cmake --preset debug >/dev/null
	@cmake --build --preset debug -j $(JOBS)

play: release
	@build/emberloft $(ARGS)

test: debug
	@cd build-debug && ctest --output-on-failure -j $(JOBS) --timeout 900

# bench_soak takes several minutes and runs on its own: `make soak`.
bench: release
	@for b in build/bench_*; do [ "$$b" = build/bench_soak ] && continue; [ -x "$$b" ] && echo "== $$b" && "$$b" || exit 1; done

soak: release
	@build/bench_soak

check-content: release
	@build/emberloft --check-content

clean:
	rm -rf build build-debug

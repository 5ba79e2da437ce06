# The two set-up commands. Both install missing system packages first.
#   make run   - build Release and run the game
#   make test  - build Debug with AddressSanitizer + UBSan and run every test
# Extra: make bench (Release benchmarks), make drive (the headless driver).

JOBS ?= $(shell nproc)
# Let checkouts of the same tree share ccache's cache.
export CCACHE_BASEDIR := $(CURDIR)
export CCACHE_NOHASHDIR := 1
RELEASE_DIR := build/release
DEBUG_DIR := build/debug

.PHONY: run test bench drive deps release debug clean

deps:
	@scripts/install-deps

release: deps
	@cmake -S . -B $(RELEASE_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release -DRIFLEMAN_SANITIZE=OFF >/dev/null
	@cmake --build $(RELEASE_DIR) -j $(JOBS)

debug: deps
	@cmake -S . -B $(DEBUG_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DRIFLEMAN_SANITIZE=ON >/dev/null
	@cmake --build $(DEBUG_DIR) -j $(JOBS)

run: release
	@$(RELEASE_DIR)/apps/rifleman $(ARGS)

test: debug
	@cd $(DEBUG_DIR) && ctest --output-on-failure -j $(JOBS)

bench: release
	@for b in $(RELEASE_DIR)/bench/bench_*; do echo "== $$b"; $$b --benchmark_min_time=0.2; done

drive: release
	@$(RELEASE_DIR)/apps/rifleman-drive $(ARGS)

clean:
	rm -rf build

# The two set-up commands. Both install missing system packages first.
#   make run   - build Release and run the game
#   make test  - build Debug with AddressSanitizer + UBSan (line tables only,
#                which keeps the checkouts small) and run every test
#                (the benchmarks are built by make bench, in Release)
# Extra: make bench (Release benchmarks), make bots (the scripted players'
# difficulty table, docs/difficulty.md), make drive (the headless driver),
# make clang (build and test with clang++), make fuzz (every fuzz target for
# FUZZ_SECONDS each; new inputs go to build/fuzz/corpus/NAME), make fuzz-merge
# (the new inputs that reach new code into fuzz/corpus/NAME), make durability
# (the saved data through 100 kill -9 trials and 100 power losses).

JOBS ?= $(shell nproc)
# Let checkouts of the same tree share ccache's cache.
export CCACHE_BASEDIR := $(CURDIR)
export CCACHE_NOHASHDIR := 1
RELEASE_DIR := build/release
DEBUG_DIR := build/debug
CLANG_DIR := build/clang
FUZZ_DIR := build/fuzz
FUZZ_SECONDS ?= 60
# More libFuzzer flags for every target, e.g. FUZZ_FLAGS=-runs=10000000.
FUZZ_FLAGS ?=
FUZZ_TARGETS := $(basename $(notdir $(wildcard fuzz/targets/*.cpp)))

.PHONY: run test bench bots drive deps release debug clean clang fuzz fuzz-merge assets assets-check durability

deps:
	@scripts/install-deps

release: deps
	@cmake -S . -B $(RELEASE_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release -DRIFLEMAN_SANITIZE=OFF >/dev/null
	@cmake --build $(RELEASE_DIR) -j $(JOBS)

debug: deps
	@cmake -S . -B $(DEBUG_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DRIFLEMAN_SANITIZE=ON -DRIFLEMAN_BENCH=OFF >/dev/null
	@cmake --build $(DEBUG_DIR) -j $(JOBS)

run: release
	@$(RELEASE_DIR)/apps/rifleman $(ARGS)

test: debug
	@cd $(DEBUG_DIR) && ctest --output-on-failure -j $(JOBS)

bench: release
	@for b in $(RELEASE_DIR)/bench/bench_*; do echo "== $$b"; $$b --benchmark_min_time=0.2; done

durability: debug
	@$(DEBUG_DIR)/tests/test_durability

# The scripted players' difficulty table (docs/difficulty.md); ARGS as
# bench/bots/play-levels.py takes them, e.g. ARGS="--seeds 3 --levels Desert:0,1".
bots: release
	@bench/bots/play-levels.py --driver $(RELEASE_DIR)/apps/rifleman-drive $(ARGS)

drive: release
	@$(RELEASE_DIR)/apps/rifleman-drive $(ARGS)

clang: deps
	@cmake -S . -B $(CLANG_DIR) -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug -DRIFLEMAN_SANITIZE=OFF >/dev/null
	@cmake --build $(CLANG_DIR) -j $(JOBS)
	@cd $(CLANG_DIR) && ctest --output-on-failure -j $(JOBS)

fuzz: deps
	@cmake -S . -B $(FUZZ_DIR) -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug -DRIFLEMAN_FUZZ=ON \
	  -DRIFLEMAN_TESTS=OFF -DRIFLEMAN_BENCH=OFF >/dev/null
	@cmake --build $(FUZZ_DIR) -j $(JOBS) $(addprefix --target fuzz_,$(FUZZ_TARGETS))
	@for t in $(FUZZ_TARGETS); do \
	  mkdir -p $(FUZZ_DIR)/corpus/$$t; \
	  echo "== fuzz_$$t ($(FUZZ_SECONDS) s)"; \
	  RIFLEMAN_HEADLESS=1 nice -n 19 $(FUZZ_DIR)/fuzz/fuzz_$$t -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 \
	    -rss_limit_mb=2048 $(FUZZ_FLAGS) $(FUZZ_DIR)/corpus/$$t fuzz/corpus/$$t || exit 1; \
	done

# Adds to fuzz/corpus/NAME the inputs of build/fuzz/corpus/NAME that reach
# something the committed corpus does not (after make fuzz).
fuzz-merge:
	@for t in $(FUZZ_TARGETS); do \
	  echo "== merge $$t"; \
	  RIFLEMAN_HEADLESS=1 $(FUZZ_DIR)/fuzz/fuzz_$$t -set_cover_merge=1 -rss_limit_mb=2048 fuzz/corpus/$$t $(FUZZ_DIR)/corpus/$$t || exit 1; \
	done

# Rebuilds every generated asset with the tools of tools/art/install-tools.
assets:
	@tools/art/install-tools
	@tools/art/make-assets

# Rebuilds the assets and lists the committed outputs that came out different.
assets-check: assets
	@git status --porcelain -- assets | sed 's/^/differs: /'; \
	  test -z "$$(git status --porcelain -- assets)" && echo "assets-check: every output the same"

clean:
	rm -rf build

# The two set-up commands of the README: `make run` and `make test`.
BUILD ?= build
JOBS ?= $(shell nproc)
# Test programs at once: scripts/test-jobs says why.
TEST_JOBS ?= $(shell scripts/test-jobs)

.PHONY: setup build run test bench build-time
setup:
	scripts/setup

build:
	cmake -S . -B $(BUILD) -G Ninja
	cmake --build $(BUILD) -j $(JOBS)

run: setup build
	./$(BUILD)/Korvane

test: setup build
	scripts/check-setup $(BUILD)
	scripts/check-unity-names
	scripts/include-circles 6
	scripts/layers
	scripts/desk-includes
	scripts/desk-state
	scripts/nesting
# On a failure, each failed case's own lines are printed again last, where a cut log keeps them.
	cd $(BUILD) && ctest --output-on-failure -j $(TEST_JOBS) || { $(CURDIR)/scripts/failure-summary .; exit 1; }

bench: setup build
	for b in $(BUILD)/bench/bench_*; do $$b; done

# A clean clone built and tested on CORES cores (default 2), as a small CI machine would.
build-time: setup
	scripts/build-time $(CORES)

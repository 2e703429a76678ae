# The two set-up commands of the README: `make run` and `make test`.
BUILD ?= build
JOBS ?= $(shell nproc)
# Test programs wait on OBS and X about half their time, so a small machine runs four at once;
# past eight at once their OBS instances and X servers crowd each other out and time out.
TEST_JOBS ?= $(shell n=$$(nproc); echo $$(( n < 4 ? 4 : n > 8 ? 8 : n )))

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
	scripts/desk-state
# On a failure, each failed case's own lines are printed again last, where a cut log keeps them.
	cd $(BUILD) && ctest --output-on-failure -j $(TEST_JOBS) || { $(CURDIR)/scripts/failure-summary .; exit 1; }

bench: setup build
	for b in $(BUILD)/bench/bench_*; do $$b; done

# A clean clone built and tested on CORES cores (default 2), as a small CI machine would.
build-time: setup
	scripts/build-time $(CORES)

# Front door: `make demo` starts the window on a scratch copy of the sample
# Skyvane directory, `make check` builds and runs every test (and the robustness
# checks). Both install missing packages.
BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: all deps build demo check check-robustness clean

all: build

deps:
	bash scripts/install-deps.sh

build: deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) -j $(JOBS)

demo: build
	bash scripts/demo.sh $(BUILD)

check: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)
	$(MAKE) check-robustness

# The test suite under ASan and UBSan, valgrind on the converter, a short
# run of every fuzz target (ROBUSTNESS.md).
check-robustness: build
	JOBS=$(JOBS) bash scripts/check-robustness.sh $(BUILD)

clean:
	rm -rf $(BUILD) build-asan build-fuzz

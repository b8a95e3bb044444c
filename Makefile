# SPDX-License-Identifier: GPL-3.0-or-later
# The two entry points of the README. Everything else lives in scripts/ and CMake.
BUILD_DIR ?= $(CURDIR)/build
export BUILD_DIR

.PHONY: all build run test bench clean

all: build

build:
	scripts/setup.sh

run: build
	scripts/run.sh

test: build
	cd $(BUILD_DIR) && ctest --output-on-failure --timeout 1800

bench: build
	scripts/bench.sh

# The engine's npm packages and a hand-run engine build live beside its sources.
clean:
	rm -rf $(BUILD_DIR) engine/node_modules engine/build

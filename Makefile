# The two ways in: `make run` builds and starts the program, `make test` builds
# and runs every test. Both install what is missing first.
BUILD_DIR ?= build
JOBS ?= $(shell nproc)

.PHONY: run test deps configure build clean

deps:
	bash scripts/install-deps

configure: deps
	cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	./$(BUILD_DIR)/app/vornaxis

# Headless, in a home and XDG folders of their own that are removed afterwards.
test: build
	@scratch=$$(mktemp -d) && trap 'rm -rf "$$scratch"' EXIT && \
	mkdir -p "$$scratch/config" "$$scratch/data" "$$scratch/cache" "$$scratch/runtime" && \
	chmod 700 "$$scratch/runtime" && \
	HOME="$$scratch" XDG_CONFIG_HOME="$$scratch/config" XDG_DATA_HOME="$$scratch/data" \
	XDG_CACHE_HOME="$$scratch/cache" XDG_RUNTIME_DIR="$$scratch/runtime" QT_QPA_PLATFORM=offscreen \
	ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS)

clean:
	rm -rf $(BUILD_DIR)

# The two ways in: `make run` builds and starts the program, `make test` builds
# and runs every test (`make test-sanitize` does so under the sanitizers). All
# install what is missing first.
BUILD_DIR ?= build
SANITIZE_DIR ?= build-asan
JOBS ?= $(shell nproc)

.PHONY: run test test-sanitize deps configure build clean

deps:
	bash scripts/install-deps

configure: deps
	cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	./$(BUILD_DIR)/app/vornaxis

# Runs the tests of build folder $(1) (ctest arguments $(2) added): headless,
# in a home and XDG folders of their own that are removed afterwards. The
# tests that need a window system (labelled "window") run on a virtual X
# display, under a window manager as a user's desktop has, that lives as long
# as the run; the rest use the offscreen platform.
define run-tests
	@scratch=$$(mktemp -d) && trap 'rm -rf "$$scratch"' EXIT && \
	mkdir -p "$$scratch/config" "$$scratch/data" "$$scratch/cache" "$$scratch/runtime" && \
	chmod 700 "$$scratch/runtime" && \
	HOME="$$scratch" XDG_CONFIG_HOME="$$scratch/config" XDG_DATA_HOME="$$scratch/data" \
	XDG_CACHE_HOME="$$scratch/cache" XDG_RUNTIME_DIR="$$scratch/runtime" QT_QPA_PLATFORM=offscreen \
	bash scripts/with-virtual-display ctest --test-dir $(1) --output-on-failure -j $(JOBS) $(2)
endef

test: build
	$(call run-tests,$(BUILD_DIR))

# The same tests built with AddressSanitizer and UndefinedBehaviorSanitizer in
# a folder of their own; any finding fails its test. Leaks are reported except
# inside the system's font library (tests/lsan.supp). The benchmarks are not
# built, nor the fuzz targets: they are sanitized their own way.
test-sanitize: export UBSAN_OPTIONS = print_stacktrace=1:halt_on_error=1
test-sanitize: export LSAN_OPTIONS = suppressions=$(CURDIR)/tests/lsan.supp:print_suppressions=0
test-sanitize: deps
	cmake -S . -B $(SANITIZE_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DVORNAXIS_SANITIZE=ON -DVORNAXIS_BUILD_BENCH=OFF
	cmake --build $(SANITIZE_DIR) -j $(JOBS)
	$(call run-tests,$(SANITIZE_DIR))

clean:
	rm -rf $(BUILD_DIR) $(SANITIZE_DIR)

# Entry points for developers and CI. The plain build and the sanitizer build have a folder each.
NPROC        := $(shell nproc)
BUILD        := build
BUILD_SAN    := build-san
FUZZ_SECONDS ?= 30
ARGS         ?=

# Debug information of the plain build, fixed when its folder is first configured: full (-g) for
# debugging locally; CI builds line tables only (-g1), which compile the libraries in two thirds
# of the time.
PLAIN_DEBUG  ?= -g
# UNITY=ON compiles each target's files in batches, as CI does: quicker from scratch, slower to
# rebuild after an edit. Like PLAIN_DEBUG it takes effect when a build folder is first configured.
UNITY        ?= OFF

CMAKE_GEN := -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 $(PLAIN_DEBUG) -DNDEBUG" \
  -DCMAKE_UNITY_BUILD=$(UNITY)

.PHONY: all setup configure build run test bench test-asan fuzz format check-format clean packs

all: build

setup:
	@bash scripts/setup

configure: setup
	@if [ ! -f $(BUILD)/build.ninja ]; then cmake -S . -B $(BUILD) $(CMAKE_GEN); fi

build: configure
	cmake --build $(BUILD) -j$(NPROC)

run: build
	./$(BUILD)/quellstar --content content $(ARGS)

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j$(NPROC)

# The shipped converted packs, each made from its description in scripts/packs/.
packs: configure
	cmake --build $(BUILD) -j$(NPROC) --target qsconv_pack
	@for d in scripts/packs/*.json; do \
	  ./$(BUILD)/qsconv_pack "$$d" "content/resources/QSConv/$$(basename "$$d" .json).bytes" || exit 1; \
	done

bench: configure
	cmake --build $(BUILD) -j$(NPROC) --target quellstar_bench
	./$(BUILD)/quellstar_bench $(ARGS)

# AddressSanitizer and UBSan, with clang: the tests and the fuzz targets link the same libraries,
# built once for both. Assertions stay on; the libraries are optimised as fully as the shipped
# build, which costs a seventh more compile time and lets the fuzz targets run about a third more
# inputs a second.
SAN_CONFIGURE := if [ ! -f $(BUILD_SAN)/build.ninja ]; then CXX=clang++ cmake -S . -B $(BUILD_SAN) -G Ninja \
  -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O2 -g1" -DCMAKE_UNITY_BUILD=$(UNITY) -DQS_FUZZ=ON -DQS_BENCH=OFF; fi

test-asan: setup
	@$(SAN_CONFIGURE)
	cmake --build $(BUILD_SAN) -j$(NPROC)
	ASAN_OPTIONS=halt_on_error=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
	  ctest --test-dir $(BUILD_SAN) --output-on-failure -j$(NPROC)

fuzz: setup
	@$(SAN_CONFIGURE)
	cmake --build $(BUILD_SAN) -j$(NPROC) --target fuzz_all
	bash scripts/fuzz $(BUILD_SAN) $(FUZZ_SECONDS)

# The style is pinned by .clang-format and clang-format 14, so every machine formats alike.
format: setup
	git ls-files -z '*.cpp' '*.hpp' | xargs -0 clang-format-14 -i

check-format: setup
	git ls-files -z '*.cpp' '*.hpp' | xargs -0 clang-format-14 --dry-run --Werror

clean:
	rm -rf $(BUILD) $(BUILD_SAN) build-asan build-fuzz

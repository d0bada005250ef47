# The two set-up commands: `make run` and `make test`. Both install what is missing first.
#
#   make run    build (RelWithDebInfo) and start build/quorvel; its data folder is build/data
#   make test   build with AddressSanitizer and UndefinedBehaviorSanitizer, run every test, then run
#               each fuzz target for a few seconds
#   make bench  build in Release and run the benchmarks
#   make fuzz   run each fuzz target for FUZZ_SECONDS (default 120)
#   make install [PREFIX=/usr/local] [DESTDIR=]   build for PREFIX and install there (an installed
#               copy keeps its data in ~/.local/share/quorvel)
#   make package       build-pkg/packages/: quorvel_<version>_<arch>.deb and quorvel-<version>-portable.tar.gz
#   make screenshots   redraw dist/screenshots/main-window.png (README's picture) and its English
#               twin main-window-en.png under Xvfb
#   make translations  gather the texts of src/ui and src/app into translations/quorvel_en.ts with
#               Qt's lupdate; new texts come in unfinished, for their English to be written there
#   make package-test  (root) install the .deb, run it to its first-run question, purge it; run the
#               portable archive from a scratch folder; lintian; make test runs it when run as root
BUILD        ?= build
TEST_BUILD   ?= build-test
PKG_BUILD    ?= build-pkg
PREFIX       ?= /usr/local
DESTDIR      ?=
BENCH_BUILD  ?= build-bench
FUZZ_BUILD   ?= build-fuzz
FUZZ_SECONDS ?= 120
SMOKE_SECONDS ?= 5
GENERATOR    := -G Ninja

export LSAN_OPTIONS := suppressions=$(CURDIR)/tests/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS := print_stacktrace=1:halt_on_error=1

.PHONY: deps build run test bench fuzz fuzz-build fuzz-smoke clean install package package-test screenshots \
        translations

deps:
	@scripts/install-deps.sh

build: deps
	@cmake -S . -B $(BUILD) $(GENERATOR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORVEL_TESTS=OFF >/dev/null
	@cmake --build $(BUILD) -- --quiet

run: build
	@$(BUILD)/quorvel

test: deps
	@cmake -S . -B $(TEST_BUILD) $(GENERATOR) -DCMAKE_BUILD_TYPE=Debug -DQUORVEL_SANITIZE=ON -DQUORVEL_BENCH=OFF >/dev/null
	@cmake --build $(TEST_BUILD) -- --quiet
	@ctest --test-dir $(TEST_BUILD) -j2 --output-log $(TEST_BUILD)/ctest.log >/dev/null 2>&1 || { \
	  echo "Failing tests (whole log: $(TEST_BUILD)/ctest.log):"; \
	  ctest --test-dir $(TEST_BUILD) --rerun-failed --output-on-failure | grep -v '^ *Start '; exit 1; }
	@sed -n '/tests passed/,$$p' $(TEST_BUILD)/ctest.log | grep -v '^ *$$\|Total Test time'
	@$(MAKE) --no-print-directory fuzz-smoke
	@if [ "$$(id -u)" -eq 0 ]; then $(MAKE) --no-print-directory package-test; \
	else echo "package-test skipped: it installs a package and needs root"; fi

# The prefix is built into the program: an executable in $(PREFIX)/bin is an installed copy.
install: deps
	@cmake -S . -B $(BUILD) $(GENERATOR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORVEL_TESTS=OFF \
	  -DCMAKE_INSTALL_PREFIX=$(PREFIX) >/dev/null
	@cmake --build $(BUILD) -- --quiet
	@DESTDIR=$(DESTDIR) cmake --install $(BUILD) --prefix $(PREFIX) >/dev/null
	@echo "installed into $(DESTDIR)$(PREFIX)"

package: deps
	@cmake -S . -B $(PKG_BUILD) $(GENERATOR) -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
	  -DQUORVEL_TESTS=OFF -DQUORVEL_BENCH=OFF >/dev/null
	@out=$$(cmake --build $(PKG_BUILD) -- --quiet 2>&1) || { echo "$$out"; exit 1; }
	@rm -rf $(PKG_BUILD)/packages
	@cd $(PKG_BUILD) && cpack >cpack.log 2>&1 || { cat cpack.log; exit 1; }
	@echo "packages: $$(cd $(PKG_BUILD)/packages && echo *.deb *.tar.gz)"

package-test: package
	@lintian --fail-on error $(PKG_BUILD)/packages/*.deb >$(PKG_BUILD)/lintian.log 2>&1 \
	  || { grep -v 'running with root privileges' $(PKG_BUILD)/lintian.log; echo "lintian found errors"; exit 1; }
	@tests/install/package_test.sh $(PKG_BUILD)/packages/*.deb $(PKG_BUILD)/packages/*.tar.gz

LUPDATE ?= /usr/lib/qt6/bin/lupdate
translations: deps
	@LUPDATE=$(LUPDATE) scripts/gather-texts.sh . translations/quorvel_en.ts
	@echo "translations/quorvel_en.ts: $$(grep -c 'type="unfinished"' translations/quorvel_en.ts) texts to translate"

# Sample groups and accounts in a fresh folder, the main window on them, its image.
screenshots: build
	@cmake --build $(BUILD) --target quorvel_screenshot -- --quiet
	@rm -rf $(BUILD)/screenshot-data $(BUILD)/screenshot-data-en && mkdir -p dist/screenshots
	@LANGUAGE= LC_ALL= LC_MESSAGES= LANG=C xvfb-run -a -s "-screen 0 1280x1024x24" \
	  $(BUILD)/dist/quorvel_screenshot $(BUILD)/screenshot-data dist/screenshots/main-window.png 2>/dev/null
	@LANGUAGE= LC_ALL= LC_MESSAGES= LANG=en_US.UTF-8 xvfb-run -a -s "-screen 0 1280x1024x24" \
	  $(BUILD)/dist/quorvel_screenshot $(BUILD)/screenshot-data-en dist/screenshots/main-window-en.png 2>/dev/null
	@echo "dist/screenshots/main-window.png dist/screenshots/main-window-en.png"

bench: deps
	@cmake -S . -B $(BENCH_BUILD) $(GENERATOR) -DCMAKE_BUILD_TYPE=Release -DQUORVEL_UI=OFF -DQUORVEL_TESTS=OFF >/dev/null
	@cmake --build $(BENCH_BUILD) -- --quiet
	@for b in $(BENCH_BUILD)/bench/bench_*; do [ -x "$$b" ] && "$$b" || exit 1; done

fuzz-build: deps
	@CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) $(GENERATOR) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DQUORVEL_UI=OFF -DQUORVEL_TESTS=OFF -DQUORVEL_BENCH=OFF -DQUORVEL_FUZZ=ON -DQUORVEL_SANITIZE=ON >/dev/null
	@cmake --build $(FUZZ_BUILD) -- --quiet

# Runs each fuzz target for $(1) seconds on a copy of its seed corpus; findings land in $(FUZZ_BUILD)/findings.
define run-fuzzers
	@mkdir -p $(FUZZ_BUILD)/findings
	@for t in profile_read profile_write value_text keepass_xml csv; do \
	  rm -rf $(FUZZ_BUILD)/corpus-$$t && cp -r fuzz/corpus/$$t $(FUZZ_BUILD)/corpus-$$t && \
	  $(FUZZ_BUILD)/fuzz/fuzz_$$t -max_total_time=$(1) -max_len=4096 -timeout=10 -print_final_stats=1 \
	    -artifact_prefix=$(FUZZ_BUILD)/findings/$$t- $(FUZZ_BUILD)/corpus-$$t >$(FUZZ_BUILD)/fuzz_$$t.log 2>&1 \
	  || { echo "fuzz_$$t found a fault:"; tail -40 $(FUZZ_BUILD)/fuzz_$$t.log; exit 1; }; \
	  echo "fuzz_$$t: $$(grep -o 'stat::number_of_executed_units: *[0-9]*' $(FUZZ_BUILD)/fuzz_$$t.log | grep -o '[0-9]*$$' || tail -1 $(FUZZ_BUILD)/fuzz_$$t.log | cut -c1-60) runs, clean"; \
	done
endef

fuzz-smoke: fuzz-build
	$(call run-fuzzers,$(SMOKE_SECONDS))

fuzz: fuzz-build
	$(call run-fuzzers,$(FUZZ_SECONDS))

clean:
	rm -rf $(BUILD) $(TEST_BUILD) $(BENCH_BUILD) $(FUZZ_BUILD) $(PKG_BUILD)

#!/usr/bin/python3
"""The driver's command line by its old path, which tools/screenshot.sh runs;
the driver itself is the package beside it (tests/e2e/driver)."""
import sys

from driver.cli import main

sys.exit(main(sys.argv[1:]))

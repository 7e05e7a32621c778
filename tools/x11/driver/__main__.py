"""The driver's command line: `python3 tools/x11/driver COMMAND ...`, or
`python3 -m driver COMMAND ...` from tools/x11."""
import os
import sys

if not __package__:
    # Run as a folder, the package's parent is not yet on the path.
    sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.realpath(__file__))))

from driver.cli import main  # noqa: E402

sys.exit(main(sys.argv[1:]))

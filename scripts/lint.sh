#!/bin/sh
# Project rules a compiler cannot check: the C library's rand is never called
# (the layer's CrtRand keeps the Windows sequence), and no platform header
# is included outside platform/.
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root" || exit 1
status=0
if grep -rnE '(^|[^A-Za-z_0-9:.>])s?rand[[:space:]]*\(' --include='*.cpp' --include='*.h' \
     engine saver scene nodes gui editor tools platform bench 2>/dev/null | grep -vE '^[^:]+:[0-9]+:[[:space:]]*//'; then
  echo "lint: call CrtRand/CrtSrand, not the C library's rand/srand" >&2
  status=1
fi
if grep -rnE '#include[[:space:]]*[<"](SDL|GL/|EGL/|gtk/|gdk/|X11/)' --include='*.cpp' --include='*.h' \
     engine saver scene nodes gui editor 2>/dev/null; then
  echo "lint: platform headers belong in platform/ only" >&2
  status=1
fi
exit $status

#!/bin/sh
# SPDX-License-Identifier: MIT
# Runs client_test.mjs with the MCP SDK installed beside it (scripts/setup.sh installs both).
# Skips (77) only when Node is missing.
# Usage: run_client_test.sh YAOYUAN_CLI
here=$(dirname "$0")
if ! command -v node >/dev/null; then
  echo "skip: node is not installed (scripts/setup.sh installs nodejs)"
  exit 77
fi
if [ ! -d "$here/node_modules/@modelcontextprotocol/sdk" ]; then
  echo "the MCP TypeScript SDK is not in $here/node_modules: run scripts/setup.sh" >&2
  exit 1
fi
exec node "$here/client_test.mjs" "$@"

"""Writes PROGRAM.wasm.js: the program's WebAssembly module in base64, handed
to the program as Module.wasmBinary. A page opened from the file system loads
it (see offline.js), since browsers fetch no modules from files.

    python3 embedwasm.py PROGRAM.wasm PROGRAM.wasm.js
"""
import base64
import os
import sys


def main():
    wasm, output = sys.argv[1], sys.argv[2]
    with open(wasm, "rb") as f:
        data = base64.b64encode(f.read()).decode("ascii")
    name = os.path.basename(wasm)
    script = (
        f"// {name} in base64, for a page opened from the file system (see offline.js).\n"
        "'use strict';\n"
        "Module.wasmBinary = (function (text) {\n"
        "  const bytes = atob(text);\n"
        "  const out = new Uint8Array(bytes.length);\n"
        "  for (let i = 0; i < bytes.length; i++) out[i] = bytes.charCodeAt(i);\n"
        "  return out;\n"
        f"}})('{data}');\n"
    )
    with open(output + ".tmp", "w", encoding="ascii") as f:
        f.write(script)
    os.replace(output + ".tmp", output)


if __name__ == "__main__":
    main()

"""The program core's WebAssembly module in base64, as a script that hands
it to the core as Module.wasmBinary. A page opened from the file system loads
it (see offline.js), since browsers fetch no modules from files. assemble.py
writes it into the site.
"""
import base64


def script(name, wasm):
    """The script for the module `wasm` (bytes), named `name` in its comment."""
    data = base64.b64encode(wasm).decode("ascii")
    return (
        f"// {name} in base64, for a page opened from the file system (see offline.js).\n"
        "'use strict';\n"
        "Module.wasmBinary = (function (text) {\n"
        "  const bytes = atob(text);\n"
        "  const out = new Uint8Array(bytes.length);\n"
        "  for (let i = 0; i < bytes.length; i++) out[i] = bytes.charCodeAt(i);\n"
        "  return out;\n"
        f"}})('{data}');\n"
    )

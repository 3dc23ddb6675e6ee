"""Assembles the web site from a wasm build: python3 assemble.py SITE-INPUTS.json

SITE-INPUTS.json is written by web/CMakeLists.txt when configuring. The site
folder it names is made anew:

- the page script, from the contract with the web host and the page's parts
  (web/page), joined into one script; the style, offline.js, access.js, replay.js and the program
  core (mathdemos-core.js and .wasm): each under a name that carries its
  content's hash (page-0123456789ab.js), so that a name always stands for one
  content and a page always loads the files of its own build;
- the pages, from web/templates: index.html and PROGRAM.html;
- the embedded core for pages opened from files (embedwasm.py);
- the web app manifest with the icons, the service worker (sw.js) with the
  lists of files it caches;
- the settings for Apache (.htaccess) and nginx (servers/nginx.conf) from
  web/servers;
- beside every file a server sends compressed, its gzip copy (FILE.gz), for
  servers that send precompressed files (serve.py, nginx gzip_static, the
  .htaccess).
"""
import gzip
import hashlib
import html
import json
import os
import re
import shutil
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import embedwasm  # noqa: E402

COMPRESSED = (".html", ".js", ".css", ".wasm", ".webmanifest", ".svg")
ICONS = [  # source below the hicolor folder, name in the site, manifest size, type
    ("192x192/apps/mathdemos.png", "icons/mathdemos-192x192.png", "192x192", "image/png"),
    ("512x512/apps/mathdemos.png", "icons/mathdemos-512x512.png", "512x512", "image/png"),
    ("scalable/apps/mathdemos.svg", "icons/mathdemos.svg", "any", "image/svg+xml"),
]


def fill(template, values):
    """The template with every @NAME@ replaced by values[NAME]; a name without a value is an error."""

    def value(match):
        name = match.group(1)
        if name not in values:
            raise KeyError(f"no value for @{name}@")
        return values[name]

    return re.sub(r"@([A-Z_]+)@", value, template)


def text_values(values):
    """Values for HTML text and attributes."""
    return {k: html.escape(v, quote=True) for k, v in values.items()}


class Site:
    def __init__(self, inputs):
        self.inputs = inputs
        self.source = inputs["source"]
        self.folder = inputs["site"]
        self.hashed = []  # site paths named by their content
        self.named = []  # site paths named by what they are

    def template(self, name):
        with open(os.path.join(self.source, "templates", name), encoding="utf-8") as f:
            return f.read()

    def write(self, path, data, hashed=False, cached=True):
        """Writes `data` (bytes) at site path `path`; with `hashed`, under a name with its hash.
        Gives the site path."""
        if hashed:
            stem, extension = os.path.splitext(path)
            if path.endswith(".wasm.js"):
                stem, extension = path[: -len(".wasm.js")], ".wasm.js"
            path = f"{stem}-{hashlib.sha256(data).hexdigest()[:12]}{extension}"
        full = os.path.join(self.folder, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "wb") as f:
            f.write(data)
        if cached:
            (self.hashed if hashed else self.named).append(path)
        return path

    def compress_all(self):
        for root, _, files in os.walk(self.folder):
            for name in files:
                if name.endswith(COMPRESSED) and not name.endswith(".wasm.js"):
                    full = os.path.join(root, name)
                    with open(full, "rb") as f:
                        data = f.read()
                    with open(full + ".gz", "wb") as f:
                        f.write(gzip.compress(data, compresslevel=9, mtime=0))


def read(path):
    with open(path, "rb") as f:
        return f.read()


def page_script(inputs):
    """The page's script: the contract, then every part, in one scope."""
    parts = [read(inputs["contract"]).decode("utf-8")]
    for part in inputs["page_parts"]:
        parts.append(read(part).decode("utf-8"))
    body = "\n".join(parts)
    return ("// The page side of the web host, joined from web/page/ when the site was built.\n"
            "'use strict';\n\n(function () {\n" + body + "})();\n").encode("utf-8")


def build(inputs):
    site = Site(inputs)
    if os.path.isdir(site.folder):
        shutil.rmtree(site.folder)
    os.makedirs(site.folder)
    source = inputs["source"]
    policy = read(os.path.join(source, "servers", "content-security-policy.txt")).decode("utf-8").strip()

    assets = {
        "PAGE_JS": site.write("page.js", page_script(inputs), hashed=True),
        "STYLE_CSS": site.write("style.css", read(os.path.join(source, "style.css")), hashed=True),
        "OFFLINE_JS": site.write("offline.js", read(os.path.join(source, "offline.js")), hashed=True),
        "ACCESS_JS": site.write("access.js", read(os.path.join(source, "access.js")), hashed=True),
        "REPLAY_JS": site.write("replay.js", read(os.path.join(source, "replay.js")), hashed=True),
    }
    core_wasm = read(inputs["core_wasm"])
    assets["CORE_WASM"] = site.write("mathdemos-core.wasm", core_wasm, hashed=True)
    assets["CORE_JS"] = site.write("mathdemos-core.js", read(inputs["core_js"]), hashed=True)
    # Only pages opened from files load the embedded core; the worker leaves it out.
    assets["CORE_EMBEDDED"] = site.write("mathdemos-core.wasm.js",
                                         embedwasm.script(assets["CORE_WASM"], core_wasm).encode("ascii"),
                                         hashed=True, cached=False)
    build_id = hashlib.sha256("".join(sorted(assets.values())).encode("ascii")).hexdigest()[:16]
    common = {**assets, "CSP": policy, "BUILD": build_id}

    # The icons of the manifest, when the native build drew them.
    icons = []
    if inputs["icons"]:
        for source_path, path, size, kind in ICONS:
            site.write(path, read(os.path.join(inputs["icons"], source_path)))
            icons.append({"src": path, "sizes": size, "type": kind})
    manifest_icons = json.dumps(icons, ensure_ascii=False, indent=2)[1:-1].rstrip()
    site.write("mathdemos.webmanifest", fill(site.template("mathdemos.webmanifest.in"),
                                             {"MANIFEST_ICONS": manifest_icons + ("\n  " if icons else "")})
               .encode("utf-8"))

    item = site.template("index-item.html.in")
    def items(entries):
        return "".join(fill(item, text_values({"PROGRAM": e["name"], "TITLE": e["title"],
                                                "DESCRIPTION": e["description"]})) for e in entries)

    tools = items(inputs["tools"])
    index = fill(site.template("index.html.in"), {
        **text_values(common),
        "INDEX_ICON": "icons/mathdemos.svg" if icons else "data:,",
        "PROGRAM_ITEMS": items(inputs["programs"]),
        "TOOL_ITEMS": fill(site.template("tools.html.in"), {"TOOL_ITEMS": tools}) if tools else "",
    })
    site.write("index.html", index.encode("utf-8"))
    nav = site.template("adapter-nav.html.in")
    curve_button = site.template("curve-button.html.in")
    for entry in inputs["programs"] + inputs["tools"]:
        page = fill(site.template("program.html.in"), {
            **text_values(common),
            **text_values({"PROGRAM": entry["name"], "TITLE": entry["title"],
                           "DESCRIPTION": entry["description"], "KEYS": entry["keys"]}),
            "ADAPTER_NAV": nav if entry["kind"] == "graphics" else "",
            "CURVE_BUTTON": curve_button if entry["kind"] == "graphics" else "",
        })
        site.write(entry["name"] + ".html", page.encode("utf-8"))

    server = {"CSP": policy}
    for template, path in (("apache.htaccess.in", ".htaccess"), ("nginx.conf.in", "servers/nginx.conf")):
        text = read(os.path.join(source, "servers", template)).decode("utf-8")
        site.write(path, fill(text, server).encode("utf-8"), cached=False)

    def listed(paths):
        return "".join(f"  '{p}',\n" for p in sorted(paths))

    site.write("sw.js", fill(site.template("sw.js.in"), {
        "BUILD": build_id,
        "HASHED_FILES": listed(site.hashed),
        "NAMED_FILES": listed(["./"] + site.named),
    }).encode("utf-8"), cached=False)
    site.compress_all()


def main():
    with open(sys.argv[1], encoding="utf-8") as f:
        build(json.load(f))


if __name__ == "__main__":
    main()

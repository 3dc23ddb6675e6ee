"""Serves the web site of the programs on 127.0.0.1 for ./run web.

    python3 serve.py SITE [FIRST_PORT] [--log]

Uses the first free port from FIRST_PORT (8080) on, 0 for any, prints the
address and serves until Ctrl+C; with --log, also a line for each file sent
("sent BYTES gzip|plain PATH", for the tests that weigh a visit). Only the loopback address is used: the
class machine opens the page itself. It sends what the settings for Apache
and nginx (web/servers) send: a file's precompressed copy (FILE.gz, made
with the site) to a browser that accepts gzip, cache headers (a year for
names that carry their content's hash, asking anew for the rest), and the
site's Content-Security-Policy.
"""
import functools
import http.server
import os
import re
import socket
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
with open(os.path.join(HERE, "servers", "content-security-policy.txt"), encoding="utf-8") as f:
    POLICY = f.read().strip() + "; frame-ancestors 'self'"
LOG = "--log" in sys.argv[1:]
HASHED = re.compile(r"-[0-9a-f]{12}\.(js|css|wasm)$")


class SiteHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".js": "text/javascript",
        ".webmanifest": "application/manifest+json",
    }

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            if not self.path.split("?", 1)[0].endswith("/"):
                return super().send_head()  # the redirect to the folder's address
            path = os.path.join(path, "index.html")
        accepts = "gzip" in self.headers.get("Accept-Encoding", "")
        self.precompressed = accepts and os.path.isfile(path + ".gz")
        self.type_of = self.guess_type(path)
        self.hashed = bool(HASHED.search(path))
        if self.precompressed:
            return self.send_precompressed(path + ".gz")
        return super().send_head()

    def copyfile(self, source, outputfile):
        sent = os.fstat(source.fileno()).st_size
        super().copyfile(source, outputfile)
        if LOG:
            print(f"sent {sent} {'gzip' if self.precompressed else 'plain'} {self.path}", flush=True)

    def send_precompressed(self, path):
        f = open(path, "rb")
        size = os.fstat(f.fileno()).st_size
        self.send_response(200)
        self.send_header("Content-Type", self.type_of)
        self.send_header("Content-Encoding", "gzip")
        self.send_header("Content-Length", str(size))
        self.end_headers()
        return f

    def end_headers(self):
        self.send_header("Vary", "Accept-Encoding")
        self.send_header("Cache-Control", "public, max-age=31536000, immutable" if getattr(self, "hashed", False)
                         else "no-cache")
        self.send_header("Content-Security-Policy", POLICY)
        self.send_header("X-Content-Type-Options", "nosniff")
        super().end_headers()

    def log_message(self, format, *args):
        pass  # the class's screen is no request log


def free_port(first):
    if first == 0:
        return 0
    for port in range(first, first + 100):
        with socket.socket(socket.AF_INET, socket.SOCK_STREAM) as probe:
            try:
                probe.bind(("127.0.0.1", port))
            except OSError:
                continue
            return port
    raise SystemExit(f"no free port from {first} to {first + 99}")


def main():
    arguments = [a for a in sys.argv[1:] if a != "--log"]
    site, first = arguments[0], int(arguments[1]) if len(arguments) > 1 else 8080
    handler = functools.partial(SiteHandler, directory=site)
    with http.server.ThreadingHTTPServer(("127.0.0.1", free_port(first)), handler) as server:
        port = server.server_address[1]
        print(f"Die Programme im Browser: http://127.0.0.1:{port}/  (beenden mit Ctrl+C)", flush=True)
        try:
            server.serve_forever()
        except KeyboardInterrupt:
            pass


if __name__ == "__main__":
    main()

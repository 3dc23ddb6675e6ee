"""Serves the web site of the programs on 127.0.0.1 for ./run web.

Takes the site folder and a first port; uses the first free port from there on,
prints the address and serves until Ctrl+C. Only the loopback address is used:
the class machine opens the page itself.
"""
import functools
import http.server
import socket
import sys


class SiteHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".js": "text/javascript",
    }


def free_port(first):
    for port in range(first, first + 100):
        with socket.socket(socket.AF_INET, socket.SOCK_STREAM) as probe:
            try:
                probe.bind(("127.0.0.1", port))
            except OSError:
                continue
            return port
    raise SystemExit(f"no free port from {first} to {first + 99}")


def main():
    site, first = sys.argv[1], int(sys.argv[2]) if len(sys.argv) > 2 else 8080
    handler = functools.partial(SiteHandler, directory=site)
    port = free_port(first)
    with http.server.ThreadingHTTPServer(("127.0.0.1", port), handler) as server:
        print(f"Die Programme im Browser: http://127.0.0.1:{port}/  (beenden mit Ctrl+C)", flush=True)
        try:
            server.serve_forever()
        except KeyboardInterrupt:
            pass


if __name__ == "__main__":
    main()

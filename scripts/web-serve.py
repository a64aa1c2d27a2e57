#!/usr/bin/env python3
"""Serves the browser build's page (<build>/web/page) with the headers it needs: cross-origin
isolation, without which the browser gives the page no shared memory for its worker threads.
Listens on loopback unless --host names another address; prints the page's address."""
import argparse
import functools
import http.server
import os
import sys


class PageHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".js": "text/javascript", ".data": "application/octet-stream"}

    def end_headers(self):
        self.send_header("Cross-Origin-Opener-Policy", "same-origin")
        self.send_header("Cross-Origin-Embedder-Policy", "require-corp")
        self.send_header("Cross-Origin-Resource-Policy", "same-origin")
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def log_message(self, format, *args):
        if self.server.verbose:
            super().log_message(format, *args)


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--page", required=True, help="the folder with quillmere.html")
    parser.add_argument("--host", default="127.0.0.1", help="address to listen on (default: loopback only)")
    parser.add_argument("--port", type=int, default=8086, help="port (0: any free one)")
    parser.add_argument("--verbose", action="store_true", help="log every request")
    args = parser.parse_args()
    if not os.path.isfile(os.path.join(args.page, "quillmere.html")):
        print("web-serve: no page in " + args.page + " (build it with ./run.sh --web)", file=sys.stderr)
        return 1
    handler = functools.partial(PageHandler, directory=args.page)
    server = http.server.ThreadingHTTPServer((args.host, args.port), handler)
    server.verbose = args.verbose
    host, port = server.server_address[:2]
    shown = "[" + host + "]" if ":" in host else host
    print("Quillmere: http://%s:%d/quillmere.html" % (shown, port), flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())

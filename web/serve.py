#!/usr/bin/env python3
"""Serves the page (build-web/page) on 127.0.0.1: the WebAssembly type, the files compressed where the
browser takes them so, isolation headers (so a browser may give the page threads), and no caching of an
old build. Usage: serve.py [DIR] [PORT] [--report-once]; prints the address. With --report-once the server
prints the first report the page posts (its bench figures) and stops."""
import http.server
import os
import sys
import threading

root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build-web/page")
port = int(sys.argv[2]) if len(sys.argv) > 2 else 8080
report_once = "--report-once" in sys.argv

TYPES = {".wasm": "application/wasm", ".js": "text/javascript", ".html": "text/html; charset=utf-8",
         ".data": "application/octet-stream", ".png": "image/png"}


class Handler(http.server.SimpleHTTPRequestHandler):
    def __init__(self, *a, **k):
        super().__init__(*a, directory=root, **k)

    def log_message(self, fmt, *args):
        pass

    def do_POST(self):
        if not report_once or self.path.split("?", 1)[0] != "/report":
            self.send_error(404)
            return
        body = self.rfile.read(int(self.headers.get("Content-Length", "0") or 0))
        self.send_response(204)
        self.end_headers()
        print(body.decode(errors="replace"), flush=True)
        threading.Thread(target=self.server.shutdown).start()

    def send_head(self):
        path = self.translate_path(self.path.split("?", 1)[0])
        if os.path.isdir(path):
            path = os.path.join(path, "index.html")
        if not os.path.isfile(path):
            self.send_error(404)
            return None
        ext = os.path.splitext(path)[1]
        gz = path + ".gz"
        use_gz = "gzip" in self.headers.get("Accept-Encoding", "") and os.path.isfile(gz) and \
            os.path.getmtime(gz) >= os.path.getmtime(path)
        f = open(gz if use_gz else path, "rb")
        size = os.fstat(f.fileno()).st_size
        self.send_response(200)
        self.send_header("Content-Type", TYPES.get(ext, "application/octet-stream"))
        if use_gz:
            self.send_header("Content-Encoding", "gzip")
        self.send_header("Content-Length", str(size))
        self.send_header("Cache-Control", "no-cache")
        self.send_header("Cross-Origin-Opener-Policy", "same-origin")
        self.send_header("Cross-Origin-Embedder-Policy", "require-corp")
        self.end_headers()
        return f


http.server.ThreadingHTTPServer.allow_reuse_address = True
server = http.server.ThreadingHTTPServer(("127.0.0.1", port), Handler)
print(f"Emberloft in the browser: http://127.0.0.1:{server.server_address[1]}/", flush=True,
      file=sys.stderr if report_once else sys.stdout)
try:
    server.serve_forever()
except KeyboardInterrupt:
    pass

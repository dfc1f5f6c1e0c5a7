#!/usr/bin/env python3
"""The update server of the tests: serves a folder on 127.0.0.1 over HTTPS (or
HTTP without --cert) and prints the port it listens on.

  update_server.py ROOT [--cert CERT --key KEY] [--no-length] [--delay SECONDS]

--no-length answers without a Content-Length (the body ends when the
connection closes); --delay waits that long after every 16 KiB of a file in
downloads/ bigger than 64 KiB, so that a test can watch and cancel a download.

Hostile servers behind a path prefix, the rest of the path served as usual:
/hang/...     takes the request and never answers;
/trickle/...  announces 100000 bytes and sends one every half second;
/huge/...     answers any update_pe.txt with 300 MB of zeros, streamed.
"""
import argparse
import http.server
import os
import ssl
import sys
import time

args = None


class Handler(http.server.BaseHTTPRequestHandler):
    def log_message(self, *a):
        pass

    def hostile(self, url):
        if url.startswith("/hang/"):
            time.sleep(3600)
            return True
        if url.startswith("/trickle/"):
            self.send_response(200)
            self.send_header("Content-Length", "100000")
            self.end_headers()
            try:
                for _ in range(100000):
                    self.wfile.write(b"x")
                    self.wfile.flush()
                    time.sleep(0.5)
            except OSError:
                pass
            return True
        if url.startswith("/huge/") and url.endswith("update_pe.txt"):
            size = 300 * 2**20
            self.send_response(200)
            self.send_header("Content-Length", str(size))
            self.end_headers()
            zeros = bytes(65536)
            try:
                for _ in range(size // len(zeros)):
                    self.wfile.write(zeros)
            except OSError:
                pass
            return True
        return False

    def do_GET(self):
        url = self.path.split("?")[0]
        if self.hostile(url):
            return
        for prefix in ("/huge/",):
            if url.startswith(prefix):
                url = url[len(prefix) - 1:]
        path = os.path.normpath(os.path.join(args.root, url.lstrip("/")))
        if not path.startswith(os.path.abspath(args.root)) or not os.path.isfile(path):
            self.send_error(404)
            return
        with open(path, "rb") as f:
            body = f.read()
        self.send_response(200)
        self.send_header("Content-Type", "application/octet-stream")
        if args.no_length:
            self.close_connection = True
        else:
            self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        slow = args.delay > 0 and len(body) > 65536
        for i in range(0, len(body), 16384):
            try:
                self.wfile.write(body[i:i + 16384])
                self.wfile.flush()
            except OSError:
                return
            if slow:
                time.sleep(args.delay)


def main():
    global args
    p = argparse.ArgumentParser()
    p.add_argument("root")
    p.add_argument("--cert")
    p.add_argument("--key")
    p.add_argument("--no-length", action="store_true")
    p.add_argument("--delay", type=float, default=0)
    args = p.parse_args()
    args.root = os.path.abspath(args.root)
    Handler.protocol_version = "HTTP/1.0" if args.no_length else "HTTP/1.1"
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    if args.cert:
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(args.cert, args.key)
        server.socket = context.wrap_socket(server.socket, server_side=True)
    print(server.server_address[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# The download server of the package tests: serves one package file on 127.0.0.1 under
# several links that answer as package servers do (redirects, wrong types, names that try
# to leave the download folder, a server that never answers). Prints its port, then serves
# until stdin closes.
import http.server
import sys
import threading
import time

package = open(sys.argv[1], 'rb').read()


class Handler(http.server.BaseHTTPRequestHandler):
    def log_message(self, *args):
        pass

    def send_package(self, body, content_type='application/octet-stream',
                     disposition='attachment; filename="maps.cvt"'):
        self.send_response(200)
        self.send_header('Content-Type', content_type)
        if disposition is not None:
            self.send_header('Content-Disposition', disposition)
        self.send_header('Content-Length', str(len(package)))
        self.end_headers()
        if body:
            self.wfile.write(package)

    def answer(self, body):
        path = self.path
        if path == '/package':
            self.send_package(body)
        elif path in ('/moved', '/found'):
            self.send_response(301 if path == '/moved' else 302)
            self.send_header('Location', '/package')
            self.send_header('Content-Length', '0')
            self.end_headers()
        elif path == '/page':
            self.send_package(body, content_type='text/html; charset=utf-8')
        elif path == '/escaping':
            self.send_package(body, disposition='attachment; filename="../../escaped.cvt"')
        elif path == '/unnamed':
            self.send_package(body, disposition=None)
        elif path == '/silent':
            time.sleep(30)
        else:
            self.send_response(404)
            self.send_header('Content-Length', '0')
            self.end_headers()

    def do_HEAD(self):
        self.answer(False)

    def do_GET(self):
        self.answer(True)


server = http.server.ThreadingHTTPServer(('127.0.0.1', 0), Handler)
server.daemon_threads = True
print(server.server_address[1], flush=True)
threading.Thread(target=server.serve_forever, daemon=True).start()
sys.stdin.read()

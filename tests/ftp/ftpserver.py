#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# A local FTP server for the tests: one user, a root folder, a free port on 127.0.0.1.
# Prints "PORT <n>" once it listens. --tls makes a test CA and a server certificate in
# the given folder (ca.pem is what clients trust) and requires AUTH TLS.
# --drop-after N closes the control connection when the N-th STOR starts.
import argparse
import os
import sys

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer


def make_certificates(folder):
    from OpenSSL import crypto

    from cryptography.hazmat.primitives.asymmetric import ec

    # Elliptic-curve keys are made at once, even on a busy machine.
    def key():
        return crypto.PKey.from_cryptography_key(ec.generate_private_key(ec.SECP256R1()))

    def certificate(name, serial, key, issuer, signer, extensions):
        cert = crypto.X509()
        cert.get_subject().CN = name
        cert.set_serial_number(serial)
        cert.gmtime_adj_notBefore(-3600)
        cert.gmtime_adj_notAfter(86400)
        cert.set_issuer(issuer.get_subject() if issuer else cert.get_subject())
        cert.set_pubkey(key)
        cert.add_extensions([crypto.X509Extension(*e) for e in extensions])
        cert.sign(signer, "sha256")
        return cert

    ca_key = key()
    ca = certificate("Cartavo test CA", 1, ca_key, None, ca_key,
                     [(b"basicConstraints", True, b"CA:TRUE"),
                      (b"keyUsage", True, b"keyCertSign, cRLSign")])
    server_key = key()
    cert = certificate("127.0.0.1", 2, server_key, ca, ca_key,
                       [(b"subjectAltName", False, b"IP:127.0.0.1"),
                        (b"basicConstraints", True, b"CA:FALSE")])

    with open(os.path.join(folder, "ca.pem"), "wb") as f:
        f.write(crypto.dump_certificate(crypto.FILETYPE_PEM, ca))
    server = os.path.join(folder, "server.pem")
    with open(server, "wb") as f:
        f.write(crypto.dump_certificate(crypto.FILETYPE_PEM, cert))
        f.write(crypto.dump_privatekey(crypto.FILETYPE_PEM, server_key))
    return server


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("root")
    parser.add_argument("--user", default="mapper")
    parser.add_argument("--password", default="secret")
    parser.add_argument("--home", default="", help="login folder below root")
    parser.add_argument("--tls", metavar="FOLDER")
    parser.add_argument("--drop-after", type=int, default=0)
    args = parser.parse_args()

    home = os.path.join(args.root, args.home)
    os.makedirs(home, exist_ok=True)
    authorizer = DummyAuthorizer()
    authorizer.add_user(args.user, args.password, home, perm="elradfmwMT")

    base = FTPHandler
    if args.tls:
        from pyftpdlib.handlers import TLS_DTPHandler, TLS_FTPHandler
        base = TLS_FTPHandler

    stores = [0]

    class Handler(base):
        def ftp_STOR(self, file, mode="w"):
            stores[0] += 1
            if args.drop_after and stores[0] >= args.drop_after:
                self.close()
                return
            return super().ftp_STOR(file, mode)

    if args.tls:
        from OpenSSL import SSL
        certfile = make_certificates(args.tls)
        context = SSL.Context(SSL.TLS_SERVER_METHOD)
        context.use_certificate_chain_file(certfile)
        context.use_privatekey_file(certfile)
        # Clients resume the control connection's session on data connections.
        context.set_session_id(b"cartavo-test")
        Handler.ssl_context = context

        # libcurl starts the data connection's handshake before it sends the transfer
        # command; pyftpdlib would take that early traffic for a hang-up.
        class DataHandler(TLS_DTPHandler):
            def readable(self):
                return self._ssl_accepting or super().readable()

        Handler.dtp_handler = DataHandler
        Handler.certfile = certfile
        Handler.tls_control_required = True
        Handler.tls_data_required = True
    Handler.authorizer = authorizer
    Handler.auth_failed_timeout = 0.1  # a wrong password fails at once
    Handler.passive_ports = None
    Handler.log_prefix = ""

    import logging
    logging.basicConfig(level=int(os.environ.get("FTPSERVER_LOG", logging.WARNING)))
    server = FTPServer(("127.0.0.1", 0), Handler)
    print("PORT %d" % server.address[1], flush=True)
    server.serve_forever(handle_exit=True)


if __name__ == "__main__":
    sys.exit(main())

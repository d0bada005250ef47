#!/usr/bin/env python3
"""Reads one file of a sealed Quorvel data folder, following README's "Sealed data folders" alone.

    sealed_reader.py FOLDER NAME < PASSWORD
    sealed_reader.py FOLDER --all OUTPUT < PASSWORD

FOLDER holds quorvel.key; NAME is the sealed file's name in it ("data1.qvs", "bsFsSs.qvs"). The master
password is standard input's bytes, one final line end left out. The file's content goes to standard
output. With --all, every sealed file of FOLDER is opened and its content written into the folder
OUTPUT under its old-format name ("data1.db", "bsFsSs.EDU"): the whole folder as older copies read it. Exit status: 0 read; 2 wrong password; 3 damaged key file; 4 damaged or altered sealed file;
5 PyNaCl missing; 1 anything else (usage, a file that cannot be read).
"""
import hashlib
import os
import struct
import sys

try:
    import nacl.bindings
    import nacl.encoding
    import nacl.exceptions
    import nacl.pwhash
except ImportError:
    sys.stderr.write("sealed_reader: PyNaCl (python3-nacl) is not installed\n")
    sys.exit(5)

WRONG_PASSWORD, DAMAGED_KEY_FILE, DAMAGED_FILE = 2, 3, 4


def refuse(status, message):
    sys.stderr.write("sealed_reader: %s\n" % message)
    sys.exit(status)


def open_key_file(key_file, password):
    """The data key and the folder identity of the key file's bytes, under the password's bytes."""
    if len(key_file) != 164 or key_file[0:8] != b"QUORVELK" or struct.unpack("<I", key_file[8:12])[0] != 1:
        refuse(DAMAGED_KEY_FILE, "quorvel.key is damaged")
    if hashlib.blake2b(key_file[0:132], digest_size=32).digest() != key_file[132:164]:
        refuse(DAMAGED_KEY_FILE, "quorvel.key is damaged (checksum)")
    passes, memory = struct.unpack("<QQ", key_file[12:28])
    if not (3 <= passes <= 32) or not (67108864 <= memory <= 1073741824) or memory % 1024 != 0:
        refuse(DAMAGED_KEY_FILE, "quorvel.key is damaged (cost)")
    salt, folder, nonce = key_file[28:44], key_file[44:60], key_file[60:84]
    password_key = nacl.pwhash.argon2id.kdf(32, password, salt, opslimit=passes, memlimit=memory,
                                            encoder=nacl.encoding.RawEncoder)
    try:
        data_key = nacl.bindings.crypto_aead_xchacha20poly1305_ietf_decrypt(key_file[84:132], key_file[0:84], nonce,
                                                                           password_key)
    except nacl.exceptions.CryptoError:
        refuse(WRONG_PASSWORD, "wrong master password")
    return data_key, folder


def open_sealed_file(sealed, name, data_key, folder):
    """The content of the sealed file's bytes stored under `name`."""
    if not (52 <= len(sealed) <= 67108864) or sealed[0:8] != b"QUORVELF" or struct.unpack("<I", sealed[8:12])[0] != 1:
        refuse(DAMAGED_FILE, "%s is damaged or altered" % name)
    associated = sealed[0:36] + folder + name.encode("ascii")
    try:
        return nacl.bindings.crypto_aead_xchacha20poly1305_ietf_decrypt(sealed[36:], associated, sealed[12:36],
                                                                        data_key)
    except nacl.exceptions.CryptoError:
        refuse(DAMAGED_FILE, "%s is damaged or altered" % name)


def old_format_name(name):
    """The old-format name of a sealed file's name, or None for a name that is not one."""
    if name == "bsFsSs.qvs":
        return "bsFsSs.EDU"
    if name.startswith("data") and name.endswith(".qvs") and len(name) > len("data.qvs"):
        return name[:-len(".qvs")] + ".db"
    return None


def main():
    if len(sys.argv) not in (3, 4) or (len(sys.argv) == 4 and sys.argv[2] != "--all"):
        refuse(1, "usage: sealed_reader.py FOLDER NAME < PASSWORD, or FOLDER --all OUTPUT < PASSWORD")
    folder_path, name = sys.argv[1], sys.argv[2]
    password = sys.stdin.buffer.read()
    if password.endswith(b"\r\n"):
        password = password[:-2]
    elif password.endswith(b"\n"):
        password = password[:-1]
    if len(sys.argv) == 4:
        return open_folder(folder_path, password, sys.argv[3])
    try:
        with open(os.path.join(folder_path, "quorvel.key"), "rb") as f:
            key_file = f.read()
        with open(os.path.join(folder_path, name), "rb") as f:
            sealed = f.read()
    except OSError as error:
        refuse(1, str(error))
    data_key, folder = open_key_file(key_file, password)
    sys.stdout.buffer.write(open_sealed_file(sealed, name, data_key, folder))
    return 0


def open_folder(folder_path, password, output):
    """Every sealed file of the folder, opened once the key file is, written under its old name."""
    try:
        with open(os.path.join(folder_path, "quorvel.key"), "rb") as f:
            key_file = f.read()
        names = sorted(n for n in os.listdir(folder_path) if old_format_name(n) is not None)
    except OSError as error:
        refuse(1, str(error))
    data_key, folder = open_key_file(key_file, password)
    for name in names:
        try:
            with open(os.path.join(folder_path, name), "rb") as f:
                sealed = f.read()
            content = open_sealed_file(sealed, name, data_key, folder)
            with open(os.path.join(output, old_format_name(name)), "wb") as f:
                f.write(content)
        except OSError as error:
            refuse(1, str(error))
    return 0


if __name__ == "__main__":
    sys.exit(main())

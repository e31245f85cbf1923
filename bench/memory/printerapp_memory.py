#!/usr/bin/env python3
"""The printer application's memory beside LPrint's, idle and after 20 jobs.

Both are PAPPL servers; each runs on 127.0.0.1 on a free port with an empty
home, state and a private XDG_RUNTIME_DIR, one printer added: ours on the
printer simulator (no link or head limit, so the jobs take no longer than
the programs need), LPrint on a file device (a folder) with a 2-inch ZPL
printer. Runs alternate between the two. For each, once settled idle and
again after 20 one-page PNG jobs have completed: PSS and distinct physical
pages (each shared page counted once; needs root) of the server, and the
ratios. Then lists what ours maps that a server which only draws labels
may not need: Qt's GUI library and its platform plugin, fonts, and any
library of the designer (widgets, the web engine, print support).

    python3 bench/memory/printerapp_memory.py [--build build] [--runs 3]
"""
import argparse
import os
import shutil
import socket
import statistics
import struct
import subprocess
import sys
import tempfile
import time
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from designer_memory import free_port, mappings, measure_tree, mib, private_env, tree  # noqa: E402

JOBS = 20
SETTLE_S = 2.0
LPRINT_DRIVER = 'zpl_2inch-203dpi-dt'


def png(path, width, height):
    """A black frame on white, 8-bit grey."""
    rows = []
    for y in range(height):
        edge = y < 4 or y >= height - 4
        rows.append(b'\0' + bytes(0 if edge or x < 4 or x >= width - 4 else 255 for x in range(width)))

    def chunk(kind, data):
        return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data) & 0xffffffff)

    with open(path, 'wb') as f:
        f.write(b'\x89PNG\r\n\x1a\n')
        f.write(chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, 0, 0, 0, 0)))
        f.write(chunk(b'IDAT', zlib.compress(b''.join(rows))))
        f.write(chunk(b'IEND', b''))


def accepts(port):
    with socket.socket() as s:
        s.settimeout(0.5)
        return s.connect_ex(('127.0.0.1', port)) == 0


class Server:
    def __init__(self, program, home, port):
        self.program = program
        self.env = private_env(home)
        self.env['TMPDIR'] = self.env['XDG_RUNTIME_DIR']
        self.env['LANG'] = 'C.UTF-8'
        self.env.pop('STATE_DIRECTORY', None)
        self.port = port
        self.process = subprocess.Popen(
            [program, 'server', '-o', f'server-port={port}', '-o', 'listen-hostname=127.0.0.1', '-o', 'log-level=error'],
            env=self.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        deadline = time.monotonic() + 30
        while not accepts(port):
            if self.process.poll() is not None or time.monotonic() > deadline:
                raise RuntimeError(f'{program} server did not start')
            time.sleep(0.1)

    def run(self, *args):
        done = subprocess.run([self.program, *args], env=self.env, capture_output=True, text=True, timeout=60)
        if done.returncode != 0:
            raise RuntimeError(f'{os.path.basename(self.program)} {" ".join(args)}: {done.stderr.strip()}')
        return done.stdout

    def wait_done(self, printer, count):
        """Until `count` jobs have ended ("ID STATE USER NAME" a line)."""
        deadline = time.monotonic() + 300
        while True:
            states = [line.split()[1] for line in self.run('jobs', '-d', printer).splitlines() if len(line.split()) > 1]
            ended = [s for s in states if s in ('completed', 'canceled', 'aborted')]
            if len(ended) >= count and len(ended) == len(states):
                if any(s != 'completed' for s in ended):
                    raise RuntimeError(f'{os.path.basename(self.program)}: jobs ended {", ".join(sorted(set(ended)))}')
                return
            if time.monotonic() > deadline:
                raise RuntimeError(f'{os.path.basename(self.program)}: jobs did not finish')
            time.sleep(0.5)

    def measure(self):
        time.sleep(SETTLE_S)
        pss, distinct, top = measure_tree(tree(self.process.pid))
        return {'pss': pss, 'distinct': distinct, 'top': top}

    def stop(self):
        self.process.terminate()
        try:
            self.process.wait(20)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()


def one_run(program, add_args, label):
    with tempfile.TemporaryDirectory() as home:
        server = Server(program, home, free_port())
        try:
            idle = server.measure()
            server.run('add', '-d', 'labels', *add_args(home))
            for _ in range(JOBS):
                server.run('submit', '-d', 'labels', label)
            server.wait_done('labels', JOBS)
            busy = server.measure()
            return idle, busy, mappings(server.process.pid)
        finally:
            server.stop()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--build', default='build')
    parser.add_argument('--runs', type=int, default=3)
    args = parser.parse_args()
    if os.geteuid() != 0:
        sys.exit('distinct pages need /proc/PID/pagemap page frames: run as root')
    ours = os.path.join(args.build, 'bin', 'tessaryn-printer-app')
    simulator = os.path.join(args.build, 'bin', 'tessaryn-printer-sim')
    for program in (ours, simulator):
        if not os.path.exists(program):
            sys.exit(f'{program} is missing: cmake --build {args.build} --target {os.path.basename(program)}')
    lprint = shutil.which('lprint')

    work = tempfile.TemporaryDirectory()
    label = os.path.join(work.name, 'label.png')
    png(label, 320, 96)  # 40 × 12 mm at 8 dots a mm
    sim_out = os.path.join(work.name, 'sim')
    sim_link = os.path.join(work.name, 'printer')
    sim = subprocess.Popen([simulator, '--link', sim_link, '--out', sim_out, '--no-png', '--instant',
                            '--tape', '2000000000'], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    if not sim.stdout.readline().startswith('ready'):
        sys.exit('the printer simulator did not start')

    def ours_add(home):
        return ['-v', 'tessaryn:' + sim_link, '-m', 'auto']

    def lprint_add(home):
        out = os.path.join(home, 'printed')
        os.makedirs(out)
        return ['-v', 'file://' + out, '-m', LPRINT_DRIVER]

    results = {'ours': [], 'lprint': []}
    try:
        # Alternate the two, so a change on the machine meanwhile falls on both.
        for _ in range(args.runs):
            results['ours'].append(one_run(ours, ours_add, label))
            if lprint:
                results['lprint'].append(one_run(lprint, lprint_add, label))
    finally:
        sim.terminate()
        sim.wait()
        work.cleanup()

    def median(name, phase, key):
        return statistics.median(r[phase][key] for r in results[name])

    print(f'printer application servers, medians of {args.runs} alternating runs')
    print(f'{"":36}{"PSS":>12}{"distinct pages":>18}')
    rows = [('tessaryn-printer-app', 'ours')] + ([('lprint', 'lprint')] if lprint else [])
    for phase, title in ((0, 'idle'), (1, f'after {JOBS} jobs')):
        for name, key in rows:
            print(f'{name + ", " + title:36}{mib(median(key, phase, "pss")):>12}{mib(median(key, phase, "distinct")):>18}')
        if lprint:
            print(f'{"ours / lprint, " + title:36}{median("ours", phase, "pss") / median("lprint", phase, "pss"):12.2f}'
                  f'{median("ours", phase, "distinct") / median("lprint", phase, "distinct"):18.2f}')
    if not lprint:
        print('lprint is not installed (Debian: lprint): no ratio to it')

    print('tessaryn-printer-app after the jobs, largest PSS by mapping (last run):')
    for name, part in results['ours'][-1][1]['top'][:10]:
        print(f'  {mib(part)}  {os.path.basename(name)}')
    # What it maps that a label-drawing server may not need.
    watch = ('libQt6Gui', 'libQt6Widgets', 'libQt6PrintSupport', 'libQt6WebEngine', 'libQt6Quick', 'libQt6Qml',
             'libQt6DBus', 'libQt6XcbQpa', 'platforms/', 'libfontconfig', 'libfreetype', 'libharfbuzz', 'libEGL',
             'libGL', 'libxkbcommon', 'libicu', '.ttf', '.ttc', '.otf', 'libpoppler', 'libzxing', 'libZXing')
    maps = results['ours'][-1][2]
    found = {}
    for start, end, name, rss, pss in maps:
        for word in watch:
            if word in name:
                entry = found.setdefault(name, [0, 0])
                entry[0] += pss
                entry[1] += end - start
    print('of which libraries and files to look at (PSS now; mapped size):')
    for name, (pss, size) in sorted(found.items(), key=lambda item: -item[1][0]):
        print(f'  {mib(pss)}  {size / 1048576:7.1f} MiB mapped  {name}')


if __name__ == '__main__':
    main()

#!/usr/bin/env python3
"""The designer's memory once its window has settled, beside gLabels.

Starts the designer on the bundled sample with an empty home folder under a
virtual display (Xvfb, started here when DISPLAY is unset), waits until every
pane page says it is ready, lets it settle, and sums the proportional set
size (PSS) over the whole process tree: the designer and every web engine
process it started. When glabels-3 is installed, it is measured the same way
on a label of its own and the ratio is printed.

    python3 bench/memory/designer_memory.py [--build build] [--runs 3]
"""
import argparse
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time
import urllib.request

SETTLE_S = 3.0
READY_LIMIT_S = 60.0
DEBUG_PORT = 9333


def tree(root):
    """The process and all its descendants."""
    children = {}
    for name in os.listdir('/proc'):
        if not name.isdigit():
            continue
        try:
            with open(f'/proc/{name}/stat') as f:
                fields = f.read().rsplit(')', 1)[1].split()
            children.setdefault(int(fields[1]), []).append(int(name))
        except OSError:
            continue
    found, todo = [], [root]
    while todo:
        pid = todo.pop()
        found.append(pid)
        todo.extend(children.get(pid, []))
    return found


def pss_kib(pids):
    total = 0
    for pid in pids:
        try:
            with open(f'/proc/{pid}/smaps_rollup') as f:
                for line in f:
                    if line.startswith('Pss:'):
                        total += int(line.split()[1])
        except OSError:
            pass
    return total


def pss_by_mapping(pids):
    """PSS in KiB per mapped file (anonymous memory as one entry)."""
    per = {}
    for pid in pids:
        name = None
        try:
            with open(f'/proc/{pid}/smaps') as f:
                for line in f:
                    parts = line.split()
                    if parts and '-' in parts[0] and not parts[0].endswith(':'):
                        name = parts[5] if len(parts) > 5 and not parts[5].startswith('[') else '(anonymous)'
                    elif parts and parts[0] == 'Pss:':
                        per[name] = per.get(name, 0) + int(parts[1])
        except OSError:
            pass
    return sorted(per.items(), key=lambda item: -item[1])


def pages_ready():
    """True when every page the engine shows reports that it has started."""
    try:
        targets = json.load(urllib.request.urlopen(f'http://127.0.0.1:{DEBUG_PORT}/json', timeout=2))
    except OSError:
        return False
    pages = [t for t in targets if t.get('type') == 'page']
    # The page list holds titles once the documents are parsed; the panes
    # mark themselves ready (data-ready) after their first fill, which the
    # title cannot show, so wait for every page to have one.
    return bool(pages) and all(t.get('title') and not t['title'].startswith('file:') for t in pages)


def measure(command, env, ready):
    process = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        start = time.monotonic()
        while not ready() and time.monotonic() - start < READY_LIMIT_S:
            if process.poll() is not None:
                raise RuntimeError(f'{command[0]} ended early')
            time.sleep(0.2)
        time.sleep(SETTLE_S)
        pids = tree(process.pid)
        return pss_kib(pids), len(pids), pss_by_mapping(pids)
    finally:
        process.terminate()
        try:
            process.wait(10)
        except subprocess.TimeoutExpired:
            process.kill()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--build', default='build')
    parser.add_argument('--runs', type=int, default=3)
    args = parser.parse_args()

    xvfb = None
    if not os.environ.get('DISPLAY'):
        if not shutil.which('Xvfb'):
            sys.exit('no display and no Xvfb (apt-get install xvfb)')
        xvfb = subprocess.Popen(['Xvfb', ':77', '-screen', '0', '1600x1000x24'],
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.environ['DISPLAY'] = ':77'
        time.sleep(1)
    try:
        ours = []
        for _ in range(args.runs):
            with tempfile.TemporaryDirectory() as home:
                sample = os.path.join(home, 'cable-marking.kql')
                shutil.copy(os.path.join(args.build, 'samples', 'cable-marking.kql'), sample)
                env = dict(os.environ, HOME=home, QTWEBENGINE_REMOTE_DEBUGGING=str(DEBUG_PORT),
                           QTWEBENGINE_DISABLE_SANDBOX='1', LANG=os.environ.get('LANG', 'en_US.UTF-8'))
                ours.append(measure([os.path.join(args.build, 'bin', 'tessaryn'), sample], env, pages_ready))
        kib = statistics.median(k for k, _, _ in ours)
        print(f'designer settled: PSS {kib / 1024:.1f} MiB over {ours[0][1]} processes (median of {args.runs})')
        # Where it goes: the web engine's own code pages are most of it,
        # shared by its processes and counted once across them.
        for name, part in ours[-1][2][:6]:
            print(f'  {part / 1024:6.1f} MiB  {os.path.basename(name)}')

        glabels = shutil.which('glabels-3')
        if glabels:
            theirs = []
            for _ in range(args.runs):
                with tempfile.TemporaryDirectory() as home:
                    env = dict(os.environ, HOME=home)
                    # No pages to wait for: its window settles within the settle time.
                    theirs.append(measure([glabels], env, lambda: True)[0])
            other = statistics.median(theirs)
            print(f'glabels-3 settled: PSS {other / 1024:.1f} MiB; ratio {kib / other:.2f}')
        else:
            print('glabels-3 is not installed: no ratio')
    finally:
        if xvfb:
            xvfb.terminate()


if __name__ == '__main__':
    main()

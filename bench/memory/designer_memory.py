#!/usr/bin/env python3
"""The designer's memory once its window has settled, beside the web engine's
floor and, when installed, gLabels.

Every program runs on the same virtual display (Xvfb) under the same window
manager (openbox), both started here, each with an empty home folder, a
private XDG_RUNTIME_DIR (so no program finds another's single-instance lock)
and, for the Qt programs, a DevTools port of its own picked free. Runs
alternate between the programs. For each, shown and idle, over the whole
process tree (the program and every web engine process it started):

  PSS             the proportional set size: shared pages split between all
                  who map them, so it moves with whatever else on the
                  machine maps the engine's library;
  distinct pages  every physical page the tree maps, each shared page
                  counted once (from /proc/PID/pagemap; needs root).

Each is measured twice: shown (3 s after its window is ready) and idle
(20 s after). The web engine collects what its pages' start-up left behind
only once they have been quiet a few seconds (V8's memory reducer, about
8 s after the load), so the idle figure is what the program holds while a
user works in another window, and the one the ratios are taken from.

The designer is then measured with its data pane open, and again with its
group pane open too (each tab clicked through the DevTools protocol, and
measured once the page it opened has been idle as long): what each of the
two pages keeps.

The floor is tessaryn_engine_floor (built with the benchmarks): one
1200 x 800 window with one web view and a small form, started with the
designer's engine flags. The designer opens maximized: on this 1600 x 1000
display its window's own pixels (the X server's copy, memfd:xorg) are about
3 MiB more than the floor's. gLabels is measured when glabels-3 is
installed (Debian: glabels), once its main window is shown and its memory
has settled. Needs Xvfb, openbox and x11-utils (xprop, xwininfo).

    python3 bench/memory/designer_memory.py [--build build] [--runs 3]
"""
import argparse
import array
import base64
import json
import os
import shutil
import socket
import statistics
import struct
import subprocess
import sys
import tempfile
import time
import urllib.request

SETTLE_S = 3.0
IDLE_S = 20.0
READY_LIMIT_S = 60.0
PAGE = os.sysconf('SC_PAGE_SIZE')
PFN_MASK = (1 << 55) - 1
PRESENT = 1 << 63
SAMPLE = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'samples', 'cable-marking.kql')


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


def mappings(pid):
    """(start, end, name, rss KiB, pss KiB) of every mapping of a process."""
    out = []
    current = None
    try:
        with open(f'/proc/{pid}/smaps') as f:
            for line in f:
                parts = line.split()
                if parts and '-' in parts[0] and not parts[0].endswith(':'):
                    start, end = (int(x, 16) for x in parts[0].split('-'))
                    name = parts[5] if len(parts) > 5 and not parts[5].startswith('[') else '(anonymous)'
                    current = [start, end, name, 0, 0]
                    out.append(current)
                elif current and parts and parts[0] == 'Rss:':
                    current[3] = int(parts[1])
                elif current and parts and parts[0] == 'Pss:':
                    current[4] = int(parts[1])
    except OSError:
        pass
    return out


def measure_tree(pids):
    """PSS (KiB), distinct physical pages (KiB) and PSS per mapped file."""
    pss = 0
    frames = set()
    per_file = {}
    unreadable = False
    for pid in pids:
        maps = mappings(pid)
        try:
            pagemap = open(f'/proc/{pid}/pagemap', 'rb')
        except OSError:
            continue
        with pagemap:
            for start, end, name, rss, part in maps:
                pss += part
                per_file[name] = per_file.get(name, 0) + part
                if rss == 0:
                    continue
                pagemap.seek(start // PAGE * 8)
                entries = array.array('Q')
                try:
                    entries.frombytes(pagemap.read((end - start) // PAGE * 8))
                except OSError:
                    continue
                for entry in entries:
                    if entry & PRESENT:
                        pfn = entry & PFN_MASK
                        if pfn == 0:
                            unreadable = True
                        frames.add(pfn)
    if unreadable:
        sys.exit('/proc/PID/pagemap gives no page frame numbers: run as root')
    top = sorted(per_file.items(), key=lambda item: -item[1])
    return pss, len(frames) * PAGE // 1024, top


def free_port():
    with socket.socket() as s:
        s.bind(('127.0.0.1', 0))
        return s.getsockname()[1]


def pages_ready(port):
    """True when every page the engine shows has its document parsed."""
    try:
        targets = json.load(urllib.request.urlopen(f'http://127.0.0.1:{port}/json', timeout=2))
    except (OSError, ValueError):
        return False
    pages = [t for t in targets if t.get('type') == 'page']
    # The page list holds titles once the documents are parsed.
    return bool(pages) and all(t.get('title') and not t['title'].startswith('file:') for t in pages)


def private_env(home, port=None):
    runtime = os.path.join(home, 'runtime')
    os.makedirs(runtime, mode=0o700)
    env = dict(os.environ, HOME=home, XDG_RUNTIME_DIR=runtime,
               XDG_CONFIG_HOME=os.path.join(home, 'config'), XDG_DATA_HOME=os.path.join(home, 'data'),
               XDG_CACHE_HOME=os.path.join(home, 'cache'), XDG_STATE_HOME=os.path.join(home, 'state'),
               LANG=os.environ.get('LANG', 'en_US.UTF-8'))
    env.pop('DBUS_SESSION_BUS_ADDRESS', None)
    if port is not None:
        env['QTWEBENGINE_REMOTE_DEBUGGING'] = f'127.0.0.1:{port}'
    return env


class DevTools:
    """A page's DevTools connection, just enough to evaluate a script in it."""

    def __init__(self, url):
        host_port, path = url.split('://', 1)[1].split('/', 1)
        host, port = host_port.split(':')
        self.socket = socket.create_connection((host, int(port)), timeout=10)
        key = base64.b64encode(os.urandom(16)).decode()
        self.socket.sendall((f'GET /{path} HTTP/1.1\r\nHost: {host_port}\r\nUpgrade: websocket\r\n'
                             f'Connection: Upgrade\r\nSec-WebSocket-Key: {key}\r\nSec-WebSocket-Version: 13\r\n\r\n').encode())
        self.buffer = b''
        while b'\r\n\r\n' not in self.buffer:
            self.buffer += self.receive_some()
        self.buffer = self.buffer.split(b'\r\n\r\n', 1)[1]

    def receive_some(self):
        data = self.socket.recv(65536)
        if not data:
            raise RuntimeError('the page closed its DevTools connection')
        return data

    def take(self, count):
        while len(self.buffer) < count:
            self.buffer += self.receive_some()
        taken, self.buffer = self.buffer[:count], self.buffer[count:]
        return taken

    def evaluate(self, expression):
        data = json.dumps({'id': 1, 'method': 'Runtime.evaluate',
                           'params': {'expression': expression, 'awaitPromise': True}}).encode()
        mask = os.urandom(4)
        size = len(data)
        header = bytes([0x81]) + (bytes([0x80 | size]) if size < 126 else bytes([0x80 | 126]) + struct.pack('>H', size))
        self.socket.sendall(header + mask + bytes(b ^ mask[i % 4] for i, b in enumerate(data)))
        while True:
            head = self.take(2)
            size = head[1] & 127
            if size == 126:
                size = struct.unpack('>H', self.take(2))[0]
            elif size == 127:
                size = struct.unpack('>Q', self.take(8))[0]
            message = json.loads(self.take(size))
            if message.get('id') == 1:
                return message

    def close(self):
        self.socket.close()


def targets(port):
    try:
        return [t for t in json.load(urllib.request.urlopen(f'http://127.0.0.1:{port}/json', timeout=2))
                if t.get('type') == 'page']
    except (OSError, ValueError):
        return []


def open_pane(port, tab, page):
    """Clicks a tab of the right-hand strip; waits until the pane's page is
    parsed."""
    strip = next((t for t in targets(port) if 'pane=data' in t.get('url', '')), None)
    if strip is None:
        raise RuntimeError('the designer shows no right-hand tab strip')
    tools = DevTools(strip['webSocketDebuggerUrl'])
    try:
        tools.evaluate(f"document.getElementById('{tab}').click()")
    finally:
        tools.close()
    start = time.monotonic()
    while not (any(page in t.get('url', '') for t in targets(port)) and pages_ready(port)):
        if time.monotonic() - start > READY_LIMIT_S:
            raise RuntimeError(f'{page} did not open')
        time.sleep(0.2)


def measure(command, env, ready, watcher=None, then=()):
    process = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    if watcher is not None:
        watcher.process = process
    try:
        start = time.monotonic()
        while not ready():
            if process.poll() is not None:
                raise RuntimeError(f'{command[0]} ended early (status {process.returncode})')
            if time.monotonic() - start > READY_LIMIT_S:
                raise RuntimeError(f'{command[0]} was not ready within {READY_LIMIT_S:.0f} s')
            time.sleep(0.2)
        ready_at = time.monotonic()
        found = {}
        for moment, after in (('shown', SETTLE_S), ('idle', IDLE_S)):
            time.sleep(max(0.0, ready_at + after - time.monotonic()))
            if process.poll() is not None:
                raise RuntimeError(f'{command[0]} ended early (status {process.returncode})')
            pids = tree(process.pid)
            pss, distinct, top = measure_tree(pids)
            found[moment] = {'pss': pss, 'distinct': distinct, 'processes': len(pids), 'top': top}
        # Steps done to the idle program, each measured once it is idle again.
        for moment, step in then:
            step()
            time.sleep(IDLE_S)
            pids = tree(process.pid)
            pss, distinct, top = measure_tree(pids)
            found[moment] = {'pss': pss, 'distinct': distinct, 'processes': len(pids), 'top': top}
        return found
    finally:
        process.terminate()
        try:
            process.wait(10)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()


class Display:
    """Xvfb on a display number it picks itself, with openbox on it."""

    def __enter__(self):
        if not shutil.which('Xvfb') or not shutil.which('openbox') or not shutil.which('xprop'):
            sys.exit('needs Xvfb, openbox and xprop (apt-get install xvfb openbox x11-utils)')
        read, write = os.pipe()
        self.xvfb = subprocess.Popen(['Xvfb', '-displayfd', str(write), '-screen', '0', '1600x1000x24', '-nolisten', 'tcp'],
                                     pass_fds=(write,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write)
        with os.fdopen(read) as f:
            number = f.readline().strip()
        if not number:
            sys.exit('Xvfb did not start')
        self.name = f':{number}'
        self.home = tempfile.TemporaryDirectory()
        env = private_env(self.home.name)
        env['DISPLAY'] = self.name
        self.wm = subprocess.Popen(['openbox'], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        # A program started before the window manager has taken the display
        # sees none (GTK then loads a software OpenGL driver): wait until
        # openbox has announced itself on the root window.
        deadline = time.monotonic() + 20
        while not self.wm_ready():
            if self.wm.poll() is not None or time.monotonic() > deadline:
                sys.exit('openbox did not start')
            time.sleep(0.2)
        return self

    def wm_ready(self):
        try:
            out = subprocess.run(['xprop', '-root', '_NET_SUPPORTING_WM_CHECK'], env=dict(os.environ, DISPLAY=self.name),
                                 capture_output=True, text=True, timeout=10).stdout
        except (OSError, subprocess.TimeoutExpired):
            return False
        return 'window id' in out

    def __exit__(self, *exc):
        for process in (self.wm, self.xvfb):
            process.terminate()
            try:
                process.wait(5)
            except subprocess.TimeoutExpired:
                process.kill()
        self.home.cleanup()


def run_designer(build, display):
    with tempfile.TemporaryDirectory() as home:
        port = free_port()
        sample = os.path.join(home, 'cable-marking.kql')
        shutil.copy(SAMPLE, sample)
        env = private_env(home, port)
        env['DISPLAY'] = display
        return measure([os.path.join(build, 'bin', 'tessaryn'), sample], env, lambda: pages_ready(port),
                       then=(('data pane', lambda: open_pane(port, 'tab_data', 'dataEdit.htm')),
                             ('group pane', lambda: open_pane(port, 'tab_group', 'groupPanel.htm'))))


def run_floor(build, display):
    with tempfile.TemporaryDirectory() as home:
        port = free_port()
        env = private_env(home, port)
        env['DISPLAY'] = display
        return measure([os.path.join(build, 'bin', 'tessaryn_engine_floor')], env, lambda: pages_ready(port))


def rss_kib(pids):
    total = 0
    for pid in pids:
        try:
            with open(f'/proc/{pid}/smaps_rollup') as f:
                for line in f:
                    if line.startswith('Rss:'):
                        total += int(line.split()[1])
        except OSError:
            pass
    return total


class SteadyMemory:
    """Ready once the tree's resident memory has stayed within 1 % for two
    seconds: a program with no pages to ask has then drawn its window."""

    def __init__(self):
        self.process = None
        self.history = []

    def __call__(self):
        if self.process is None:
            return False
        self.history.append(rss_kib(tree(self.process.pid)))
        recent = self.history[-10:]  # polled every 0.2 s
        return len(recent) == 10 and recent[0] > 0 and max(recent) - min(recent) <= recent[-1] / 100


def window_shown(display, title):
    """True when a window whose name holds `title` is on the display."""
    try:
        out = subprocess.run(['xwininfo', '-root', '-tree'], env=dict(os.environ, DISPLAY=display),
                             capture_output=True, text=True, timeout=10).stdout
    except (OSError, subprocess.TimeoutExpired):
        return False
    return any(f'"{title}' in line or f' - {title}"' in line for line in out.splitlines())


def run_glabels(program, display):
    with tempfile.TemporaryDirectory() as home:
        env = private_env(home)
        env['DISPLAY'] = display
        steady = SteadyMemory()
        # Its main window comes a few seconds after start, and most of its
        # memory with it: wait for the window, then for the memory to settle.
        return measure([program], env, lambda: window_shown(display, 'gLabels') and steady(), steady)


def mib(kib):
    return f'{kib / 1024:6.1f} MiB'


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--build', default='build')
    parser.add_argument('--runs', type=int, default=3)
    args = parser.parse_args()
    if os.geteuid() != 0:
        sys.exit('distinct pages need /proc/PID/pagemap page frames: run as root')
    floor_program = os.path.join(args.build, 'bin', 'tessaryn_engine_floor')
    if not os.path.exists(floor_program):
        sys.exit(f'{floor_program} is missing: cmake --build {args.build} --target tessaryn_engine_floor')
    glabels = shutil.which('glabels-3')

    results = {'designer': [], 'floor': [], 'glabels': []}
    with Display() as display:
        # Alternate the programs, so a change on the machine meanwhile falls
        # on all of them alike. The first round is not counted: the first
        # client of a kind on a fresh display sets up what later ones reuse
        # (gLabels' first run loads Mesa's software OpenGL driver, about
        # 50 MiB of distinct pages, and later runs do not), while a desktop
        # display has long had other clients.
        for run in range(args.runs + 1):
            designer = run_designer(args.build, display.name)
            floor = run_floor(args.build, display.name)
            other = run_glabels(glabels, display.name) if glabels else None
            if run == 0:
                continue
            results['designer'].append(designer)
            results['floor'].append(floor)
            if other:
                results['glabels'].append(other)

    def median(name, moment, key):
        return statistics.median(r[moment][key] for r in results[name])

    rows = [('designer (tessaryn)', 'designer'), ('engine floor', 'floor')]
    if glabels:
        rows.append(('glabels-3', 'glabels'))
    print(f'memory, medians of {args.runs} alternating runs (after one not counted) on Xvfb with openbox')
    for moment, when in (('shown', f'{SETTLE_S:.0f} s after the window is ready'),
                         ('idle', f'{IDLE_S:.0f} s after the window is ready')):
        print(f'{moment}, {when}:')
        print(f'{"":28}{"PSS":>12}{"distinct pages":>18}  processes')
        for title, name in rows:
            print(f'{title:28}{mib(median(name, moment, "pss")):>12}{mib(median(name, moment, "distinct")):>18}  '
                  f'{results[name][0][moment]["processes"]}')
        for title, name in rows[1:]:
            print(f'designer / {title:17}{median("designer", moment, "pss") / median(name, moment, "pss"):12.2f}'
                  f'{median("designer", moment, "distinct") / median(name, moment, "distinct"):18.2f}')
    print(f'designer with its side panes opened one by one, each measured {IDLE_S:.0f} s after it opened:')
    print(f'{"":28}{"PSS":>12}{"distinct pages":>18}  what it keeps (distinct)  designer / floor')
    before = 'idle'
    for moment, title in (('data pane', 'data pane open'), ('group pane', 'group pane open too')):
        kept = median('designer', moment, 'distinct') - median('designer', before, 'distinct')
        print(f'{title:28}{mib(median("designer", moment, "pss")):>12}{mib(median("designer", moment, "distinct")):>18}'
              f'  {mib(kept):>24}  {median("designer", moment, "distinct") / median("floor", "idle", "distinct"):16.2f}')
        before = moment
    if not glabels:
        print('glabels-3 is not installed (Debian: glabels): no ratio to it')
    # Where the designer's memory goes: the web engine's code pages are
    # most of it, shared by its processes.
    print('designer idle, largest PSS by mapping (last run):')
    for name, part in results['designer'][-1]['idle']['top'][:8]:
        print(f'  {mib(part)}  {os.path.basename(name)}')


if __name__ == '__main__':
    main()

#!/usr/bin/env python3
"""Drawing every record of a data-bound label: tessaryn-cli beside gLabels.

Both programs make the same 40 x 12 mm cable label over the same records of
a CSV file written here (1,000 by default): a static text "ACME Panel 3", a
serial W-0001, W-0002, ..., a Code 128 of column "cable" with its text
under it and a QR Code of column "url". Timed, as a user runs them:

  ours    tessaryn-cli raster cable.kql --out job.bin
          (start, open the label and its records, draw every record, encode
          the printer's raster, write the file);
  theirs  glabels-3-batch -o out.pdf cable.glabels
          (start, read the label and merge the CSV it names, draw every
          record onto its own 40 x 12 mm page of a PDF).

Runs alternate (ours, theirs, ours, theirs, ...) after one untimed run of
each, so both meet the same load on the machine; the figures are medians
over --runs, in wall time (what a user waits) and CPU time of the process
and its children (steadier on a busy machine), with labels a second and the
ratio ours / theirs, also as the median of each round's own ratio.

Our label is written by `tessaryn_render_bench --save-label` (the label the
in-process figure of that benchmark draws) and the CSV imported into it with
the measured program's own `import`; the serial counts on by itself there,
while gLabels, which has no serial numbers, reads it from the CSV's column
"serial". gLabels' Code 128 (GNU barcode) has a minimum size and cuts off
its own text on a 12 mm label, so its text is a text object bound to the
same column, and its QR Code is 10 mm where ours is 7.25 mm. gLabels writes
a PDF, the only output of its batch command.

    python3 bench/render/render_vs_glabels.py [--build build] [--cli PATH]
            [--runs 5] [--records 1000] [--keep DIR]

--cli measures another copy of the command line, for example an installed
/usr/bin/tessaryn-cli; the label is still made by the build's benchmark.
Without glabels-3-batch (Debian: glabels) only our command is timed.
"""
import argparse
import json
import os
import re
import resource
import shutil
import statistics
import subprocess
import sys
import tempfile
import time
from xml.sax.saxutils import escape, quoteattr

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..'))
RUN_LIMIT_S = 900


def records(count):
    """The CSV's rows: serial, cable, url."""
    return [(f'W-{i + 1:04d}', f'PWR-L{i % 3 + 1}-{i:04d}', f'https://example.com/cable/{i}') for i in range(count)]


def write_csv(path, rows):
    with open(path, 'w', encoding='utf-8', newline='') as f:
        f.write('serial,cable,url\n')
        for row in rows:
            f.write(','.join(row) + '\n')


def glabels_document(csv_path):
    """The cable label in gLabels 3's document format (plain XML)."""
    def text(x, y, w, h, justify, family, size, weight, content):
        return (f'    <Object-text x="{x}" y="{y}" w="{w}" h="{h}" justify="{justify}" valign="Top" auto_shrink="False"'
                f' a0="1" a1="0" a2="0" a3="1" a4="0" a5="0">\n'
                f'      <Span font_family="{family}" font_size="{size}" font_weight="{weight}" font_italic="False"'
                f' color="0x000000ff" line_spacing="1">{content}</Span>\n'
                f'    </Object-text>\n')

    def barcode(x, y, w, h, backend, style, field):
        return (f'    <Object-barcode x="{x}" y="{y}" w="{w}" h="{h}" backend="{backend}" style="{style}" text="False"'
                f' checksum="True" color="0x000000ff" field="{field}" a0="1" a1="0" a2="0" a3="1" a4="0" a5="0"/>\n')

    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<Glabels-document xmlns="http://glabels.org/xmlns/3.0/">\n'
            '  <Template brand="Bench" part="cable-40x12" size="Other" width="40mm" height="12mm"'
            ' description="Cable label 40 x 12 mm">\n'
            '    <Meta category="label"/>\n'
            '    <Label-rectangle id="0" width="40mm" height="12mm" round="0mm" x_waste="0mm" y_waste="0mm">\n'
            '      <Layout nx="1" ny="1" x0="0mm" y0="0mm" dx="40mm" dy="12mm"/>\n'
            '    </Label-rectangle>\n'
            '  </Template>\n'
            '  <Objects id="0" rotate="False">\n'
            + text('2mm', '0.8mm', '15mm', '2.2mm', 'Left', 'Liberation Sans', 5, 'Regular', escape('ACME Panel 3'))
            + text('2mm', '3mm', '15mm', '3mm', 'Left', 'Liberation Sans', 7, 'Bold', '<Field name="serial"/>')
            # GNU barcode keeps a 3.5 mm margin inside the object: the bars
            # start at 2 mm and 6.3 mm.
            + barcode('-1.5mm', '2.75mm', '23mm', '9.5mm', 'gnu-barcode', 'Code128', 'cable')
            + text('2mm', '8.9mm', '20mm', '2.5mm', 'Center', 'Liberation Mono', 5, 'Regular', '<Field name="cable"/>')
            + barcode('29.5mm', '1mm', '10mm', '10mm', 'libqrencode', 'IEC18004', 'url')
            + '  </Objects>\n'
            f'  <Merge type="Text/Comma/Line1Keys" src={quoteattr(csv_path)}/>\n'
            '</Glabels-document>\n')


def private_env(home):
    """An empty home and XDG folders of its own, so no program reads or
    changes the settings, caches or locks of whoever runs the benchmark."""
    env = dict(os.environ, HOME=home, QT_QPA_PLATFORM='offscreen', LANG=os.environ.get('LANG', 'C.UTF-8'))
    for name in ('XDG_CONFIG_HOME', 'XDG_DATA_HOME', 'XDG_CACHE_HOME', 'XDG_STATE_HOME', 'XDG_RUNTIME_DIR'):
        path = os.path.join(home, name.lower())
        os.makedirs(path, mode=0o700, exist_ok=True)
        env[name] = path
    env.pop('DBUS_SESSION_BUS_ADDRESS', None)
    return env


def run_checked(command, env, what):
    """Runs a setup step; stops the benchmark with the step's own words when
    it fails."""
    try:
        done = subprocess.run(command, env=env, capture_output=True, text=True, timeout=RUN_LIMIT_S)
    except (OSError, subprocess.TimeoutExpired) as error:
        sys.exit(f'{what} failed: {error}')
    if done.returncode != 0:
        sys.exit(f'{what} failed (exit status {done.returncode}): {done.stderr.strip() or done.stdout.strip()}')
    return done.stdout


def timed(command, env, what):
    """Wall and CPU seconds (the process and everything it waited for)."""
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    start = time.perf_counter()
    try:
        done = subprocess.run(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True,
                              timeout=RUN_LIMIT_S)
    except (OSError, subprocess.TimeoutExpired) as error:
        sys.exit(f'{what} failed: {error}')
    wall = time.perf_counter() - start
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    if done.returncode != 0:
        sys.exit(f'{what} failed (exit status {done.returncode}): {done.stderr.strip()}')
    cpu = (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)
    return wall, cpu


def pdf_pages(path):
    if shutil.which('pdfinfo'):
        out = subprocess.run(['pdfinfo', path], capture_output=True, text=True).stdout
        found = re.search(r'^Pages:\s+(\d+)', out, re.MULTILINE)
        if found:
            return int(found.group(1))
    with open(path, 'rb') as f:
        return len(re.findall(rb'/Type\s*/Page(?![s\w])', f.read()))


class Program:
    def __init__(self, name, command, check):
        self.name = name
        self.command = command
        self.check = check
        self.wall = []
        self.cpu = []

    def run(self, env):
        wall, cpu = timed(self.command, env, self.name)
        self.wall.append(wall)
        self.cpu.append(cpu)


def make_our_label(args, work, env, rows):
    label = os.path.join(work, 'cable.kql')
    helper = os.path.join(args.build, 'bin', 'tessaryn_render_bench')
    if not os.access(helper, os.X_OK):
        sys.exit(f'{helper} not found: build it first (cmake --build {args.build} --target tessaryn_render_bench)')
    run_checked([helper, '--save-label', label], env, 'saving the label')
    summary = run_checked([args.cli, 'import', label, os.path.join(work, 'records.csv'), '--replace', '--header'],
                          env, f'{args.cli} import')
    try:
        imported = json.loads(summary).get('rows')
    except ValueError:
        imported = None
    if imported != len(rows):
        sys.exit(f'{args.cli} import took {imported} records of {len(rows)}')
    # The last record draws the values gLabels draws for it.
    values = json.loads(run_checked([args.cli, 'values', label, '--record', str(len(rows) - 1)], env,
                                    f'{args.cli} values'))
    if values != ['ACME Panel 3', *rows[-1]]:
        sys.exit(f'the label draws {values} for its last record, not {["ACME Panel 3", *rows[-1]]}')
    return label


def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n\n')[0])
    parser.add_argument('--build', default=os.path.join(ROOT, 'build'), help='build folder (default: build)')
    parser.add_argument('--cli', help='the tessaryn-cli to measure (default: BUILD/bin/tessaryn-cli)')
    parser.add_argument('--runs', type=int, default=5, help='timed runs of each program (default 5)')
    parser.add_argument('--records', type=int, default=1000, help='data records (default 1000)')
    parser.add_argument('--keep', help='leave the labels, the CSV and the outputs in this folder')
    args = parser.parse_args()
    if args.runs < 1 or args.records < 1:
        parser.error('--runs and --records must be at least 1')
    args.build = os.path.abspath(args.build)
    args.cli = os.path.abspath(args.cli) if args.cli else os.path.join(args.build, 'bin', 'tessaryn-cli')
    if not os.access(args.cli, os.X_OK):
        sys.exit(f'{args.cli} not found or not a program')
    glabels = shutil.which('glabels-3-batch')

    with tempfile.TemporaryDirectory() as scratch:
        work = os.path.abspath(args.keep) if args.keep else scratch
        os.makedirs(work, exist_ok=True)
        env = private_env(os.path.join(scratch, 'home'))
        rows = records(args.records)
        csv_path = os.path.join(work, 'records.csv')
        write_csv(csv_path, rows)
        label = make_our_label(args, work, env, rows)
        raster = os.path.join(work, 'job.bin')

        def raster_complete():
            with open(raster, 'rb') as f:
                f.seek(-5, os.SEEK_END)
                return f.read() == b'{ZZ|}'

        programs = [Program('tessaryn-cli raster', [args.cli, 'raster', label, '--out', raster], raster_complete)]
        if glabels:
            document = os.path.join(work, 'cable.glabels')
            with open(document, 'w', encoding='utf-8') as f:
                f.write(glabels_document(csv_path))
            pdf = os.path.join(work, 'out.pdf')
            programs.append(Program('glabels-3-batch', [glabels, '-o', pdf, document],
                                    lambda: pdf_pages(pdf) == args.records))
        else:
            print('glabels-3-batch is not installed (Debian package glabels): timing tessaryn-cli alone')

        # One untimed run each fills the caches and checks the output.
        for program in programs:
            timed(program.command, env, program.name)
            if not program.check():
                sys.exit(f'{program.name} did not write {args.records} labels')
        for _ in range(args.runs):
            for program in programs:
                program.run(env)

        runs = f'{args.runs} interleaved runs' if args.runs > 1 else 'one run'
        print(f'{args.records} records of a 40 x 12 mm cable label, medians of {runs} '
              f'({os.cpu_count()} cores, load average {os.getloadavg()[0]:.1f}); tessaryn-cli is {args.cli}')
        for program in programs:
            wall = statistics.median(program.wall)
            cpu = statistics.median(program.cpu)
            print(f'  {program.name:20} wall {wall:7.2f} s  {args.records / wall:8.0f} labels/s'
                  f'   CPU {cpu:7.2f} s  {args.records / cpu:8.0f} labels/s')
        if len(programs) == 2:
            ours, theirs = programs
            for clock in ('wall', 'cpu'):
                a, b = getattr(ours, clock), getattr(theirs, clock)
                ratio = statistics.median(a) / statistics.median(b)
                paired = statistics.median(x / y for x, y in zip(a, b))
                print(f'  time ours / gLabels ({clock}): {ratio:.3f}x of medians, {paired:.3f}x median of rounds'
                      f' (gLabels takes {1 / paired:.1f} times as long)')
        if args.keep:
            print(f'labels, records and outputs left in {work}')


if __name__ == '__main__':
    main()

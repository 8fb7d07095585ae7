#!/usr/bin/env python3
"""The GPU time of a GL trace split by what drew it, for bench/demo-frames.sh.

Usage: demo-frames-split.py <trace> <profile> [<shaders folder>] [<frames to skip>]
  <profile> is what `glretrace --pgpu <trace>` printed. Each draw's GPU time
  goes to its program, named after the effect file, shader blocks and
  technique its sources come from (their "#line" marks point into the file);
  the layer's own programs are named by their uniforms. Calls that draw
  without a program of ours (clears, blits, copies) are summed by name. The
  first frames (loading, first compiles) are left out, and so are the few
  durations the replay reports absurdly long (over a second).
"""
import collections
import os
import re
import subprocess
import sys

LIMIT_NS = 1e9
COMPILING_FRAMES = 2
DRAWS = ("glDraw", "glMultiDraw")


def fx_files(folder):
    for root, _, names in os.walk(folder):
        for name in names:
            if name.endswith(".fx"):
                path = os.path.join(root, name)
                with open(path, encoding="utf-8", errors="replace") as f:
                    yield os.path.relpath(path, folder), f.read().split("\n")


class Effect:
    def __init__(self, name, lines):
        self.name = name
        self.lines = lines
        self.blocks = {}  # start line (1-based) -> block name
        self.techniques = []  # (start line, name, [(vs, ps)])
        for number, line in enumerate(lines, 1):
            block = re.match(r"\s*(vertexshader|pixelshader)\s+(\w+)\s*%\{", line)
            if block:
                self.blocks[number] = block.group(2)
            technique = re.match(r"\s*technique\s+(\w+)", line)
            if technique:
                self.techniques.append([number, technique.group(1), []])
            shader = re.match(r"\s*(Vertex|Pixel)Shader\s*=\s*(\w+)", line)
            if shader and self.techniques:
                self.techniques[-1][2].append(shader.group(2))

    def technique_at(self, line):
        found = None
        for start, name, _ in self.techniques:
            if start <= line:
                found = name
        return found

    def techniques_using(self, blocks):
        return [name for _, name, used in self.techniques if set(blocks) <= set(used)]


def shader_sources(trace):
    """Programs' attached shader sources, by program id."""
    dump = subprocess.run(
        ["apitrace", "dump", "--multiline=no", "--call-nos=no",
         "--grep=glCreateProgram|glAttachShader|glShaderSource$", trace],
        stdout=subprocess.PIPE, check=True, text=True, errors="replace").stdout
    sources, attached = {}, collections.defaultdict(list)
    for line in dump.split("\n"):
        source = re.match(r'glShaderSource\(shader = (\d+), count = \d+, string = &"(.*)", length', line)
        if source:
            text = source.group(2).encode().decode("unicode_escape", errors="replace")
            sources[int(source.group(1))] = text
        attach = re.match(r"glAttachShader\(program = (\d+), shader = (\d+)\)", line)
        if attach:
            attached[int(attach.group(1))].append(sources.get(int(attach.group(2)), ""))
    return attached


def name_program(texts, effects):
    blocks, define_lines, where = [], [], None
    for text in texts:
        lines = text.split("\n")
        marks = [(i, int(m.group(1))) for i, l in enumerate(lines) for m in [re.match(r"#line (\d+)", l)] if m]
        for i, number in marks:
            define = (number, lines[i + 1][len("#define "):]) if i + 1 < len(lines) else None
            if define and lines[i + 1].startswith("#define") and define not in define_lines:
                define_lines.append(define)
        if not marks:
            continue
        last, number = marks[-1]
        body = [l.strip() for l in lines[last + 1:] if l.strip() and not l.startswith("#")][:6]
        for effect in effects:
            start = number
            if start in effect.blocks and all(
                    any(b == l.strip() for l in effect.lines[start:start + 80]) for b in body):
                where = effect
                blocks.append(effect.blocks[start])
                break
    if where is None:
        uniforms = sorted({u for t in texts for u in re.findall(r"uniform \w+ (\w+)", t)})
        shown = ", ".join(uniforms[:4]) + (", +%d more" % (len(uniforms) - 4) if len(uniforms) > 4 else "")
        return "layer: " + (shown or "no uniforms")
    techniques = sorted({where.technique_at(line) for line, _ in define_lines} - {None})
    if not techniques:
        techniques = where.techniques_using(blocks)
    defines = " ".join(d for _, d in define_lines)
    name = where.name + " " + "/".join(techniques or ["?"]) + " (" + "+".join(blocks) + ")"
    return name + (" [" + defines + "]" if defines else "")


def main():
    trace, profile = sys.argv[1], sys.argv[2]
    here = os.path.dirname(os.path.abspath(__file__))
    folder = sys.argv[3] if len(sys.argv) > 3 else os.path.join(here, "..", "data", "Data", "Shaders")
    skip = int(sys.argv[4]) if len(sys.argv) > 4 else 10
    effects = [Effect(name, lines) for name, lines in fx_files(folder)]
    programs = shader_sources(trace)
    names = {}
    spent = collections.Counter()
    first_seen = {}
    frames, dropped = 0, 0
    with open(profile) as f:
        for line in f:
            if line.startswith("frame_end"):
                frames += 1
                continue
            fields = line.split()
            if frames < skip or len(fields) < 13 or fields[0] != "call":
                continue
            duration, program, call = int(fields[3]), int(fields[11]), fields[12]
            if duration <= 0:
                continue
            if duration > LIMIT_NS:
                dropped += 1
                continue
            if call.startswith(DRAWS) and program:
                if program not in names:
                    names[program] = name_program(programs.get(program, []), effects)
                key = names[program]
            else:
                key = call
            first_seen.setdefault(key, frames)
            if frames - first_seen[key] >= COMPILING_FRAMES:
                spent[key] += duration
    counted = frames - skip
    total = sum(spent.values())
    if counted <= 0 or total == 0:
        print("no frames to split (%d in the trace)" % frames)
        return 1
    print("%d frames after the first %d, %.1f ms of GPU time a frame%s" %
          (counted, skip, total / counted / 1e6, ", %d absurd durations left out" % dropped if dropped else ""))
    for key, ns in spent.most_common():
        print("%6.1f%% %8.2f ms  %s" % (100.0 * ns / total, ns / counted / 1e6, key))
    return 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
# Writes this scenario's movie and expected logs: 1,000 commands in a row, one per tick of
# the stand-in, links among them (ten to the shell, ten to a missing file), then "quit".
# Run it here after changing the mix: python3 generate.py
from pathlib import Path

here = Path(__file__).parent
BOX = ('box: "Учебное пособие Зорвента" "Метка "lost" указывает на несуществующий файл или '
       'папку: C:\\guide\\docs\\lost.e2edoc" no icon')


def command(i):
    """The i-th command, its arguments and the lines it logs between fire and fired."""
    if i % 100 == 0:
        return "exec", "site", []
    if i % 100 == 50:
        return "exec", "lost", [BOX]
    if i % 250 == 60:
        return "fullscreen", "true" if i // 250 % 2 == 0 else "false", []
    kind = i % 8
    if kind == 0:
        color = (i * 2654435761) & 0xFFFFFF
        return "bgcolor", f"#{color:06X}", [f"control: put BackgroundColor I4 {color}"]
    if kind == 1:
        return "showmenu", "true", ["control: put Menu BOOL -1"]
    if kind == 2:
        return "exec", "nothing", []
    if kind == 3:
        return "allowscale", "false", ['control: put Scale BSTR "ShowAll"']
    if kind == 4:
        return "open", "nothing", []
    if kind == 5:
        return "showmenu", "false", ["control: put Menu BOOL 0"]
    if kind == 6:
        return "exec", f"no key {i}", []
    return "allowscale", "", ['control: put Scale BSTR "noborder"']


COUNT = 1000
movie = ["# Written by generate.py: 1,000 commands in a row with links among them, then quit.",
         f"frames {COUNT}"]
events = ["control: CreateInstance", "control: Load 288 bytes <ControlData>", "control: Advise",
          'control: put Movie BSTR "C:\\guide\\main.swf"', f"control: get TotalFrames -> {COUNT}"]
shell = []
for i in range(COUNT):
    name, args, logged = command(i)
    movie.append(f'fire "{name}" "{args}"')
    events += [f'control: fire "{name}" "{args}"', *logged,
               f'control: fired "{name}" 0x00000000']
    if (name, args) == ("exec", "site"):
        # All to one address: the shell's programs may log in any order among themselves.
        shell.append('shell: "open-url" "http://example.org/flood" in "C:\\"')
        # The shell's program looks for an open box when it has started, which can be many
        # ticks later: the flood goes on once it has logged, so that the box of a later
        # command is never taken for one open at the shell's call.
        movie.append("await-shell")
movie.append('fire "quit" ""')
events += ['control: fire "quit" ""', 'control: fired "quit" 0x00000000', "control: Unadvise 1",
           "control: Close"]
for name, lines in (("program/main.swf", movie), ("expected-events.log", events),
                    ("expected-shell.log", shell)):
    (here / name).write_text("\n".join(lines) + "\n", encoding="utf-8")

#!/usr/bin/env python3
"""Writes a generated Delphi program of UNITS units with its project file, for the site checks.

usage: gen_project.py FOLDER UNITS

Unit U<n> uses U0 and U<n-1>; its class derives from the class of U0 and overrides its methods, and it
declares fields, properties, constants, variables and routines that call each other, with comments, so
that every kind of page and long lists of links appear.
"""
import os
import sys

MEMBERS = 12


def unit_text(u):
    lines = ['{ U%d: generated unit %d of the site checks. }' % (u, u), 'unit U%d;' % u, '', 'interface', '']
    if u == 1:
        lines += ['uses U0;', '']
    elif u > 1:
        lines += ['uses U0, U%d;' % (u - 1), '']
    lines += ['const', '  Limit%d = %d;' % (u, 100 + u), '', 'type']
    lines += ['  { The interface of unit %d. }' % u, '  IThing%d = interface' % u,
              '    procedure Touch;', '  end;', '']
    lines += ['  TKind%d = (k%dNone, k%dSome, k%dAll);' % (u, u, u, u), '']
    lines += ['  { The class of unit %d. }' % u,
              '  TThing%d = class%s' % (u, '(TThing0)' if u > 0 else ''), '  private']
    for m in range(MEMBERS):
        lines.append('    F%d_%d: Integer;' % (u, m))
    lines.append('  public')
    for m in range(MEMBERS):
        lines.append('    { Does step %d. }' % m)
        lines.append('    procedure Step%d(Count: Integer); %s;' % (m, 'override' if u > 0 else 'virtual'))
    for m in range(MEMBERS):
        lines.append('    property Value%d: Integer read F%d_%d write F%d_%d;' % (m, u, m, u, m))
    lines += ['  end;', '', 'var']
    for m in range(MEMBERS):
        lines.append('  G%d_%d: Integer;' % (u, m))
    lines += ['', '{ Adds the values of unit %d. }' % u, 'function Total%d: Integer;' % u, '', 'implementation', '']
    for m in range(MEMBERS):
        lines += ['procedure TThing%d.Step%d(Count: Integer);' % (u, m), 'begin']
        for g in range(MEMBERS):
            lines.append('  G%d_%d := F%d_%d + Count + Limit%d;' % (u, g, u, m, u))
        if u > 0:
            lines.append('  G%d_0 := G%d_0 + Total%d;' % (u, u, u - 1))
        lines += ['end;', '']
    lines += ['function Total%d: Integer;' % u, 'begin', '  Result := 0;']
    for g in range(MEMBERS):
        lines.append('  Result := Result + G%d_%d;' % (u, g))
    lines += ['end;', '', 'end.', '']
    return '\n'.join(lines)


def main():
    if len(sys.argv) != 3:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    folder, units = sys.argv[1], int(sys.argv[2])
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, 'Gen.dpr'), 'w') as f:
        f.write('program Gen;\n\nuses\n')
        f.write(',\n'.join('  U%d' % u for u in range(units)) + ';\n\nbegin\nend.\n')
    for u in range(units):
        with open(os.path.join(folder, 'U%d.pas' % u), 'w') as f:
            f.write(unit_text(u))
    with open(os.path.join(folder, 'Gen.twk'), 'w', newline='\r\n') as f:
        f.write('[General]\nEraseExistingFiles=0\nIncludeSourceCode=1\nDescription=Generated project of %d units\n'
                'OutputRootDir=Output\nSourceLineNumbers=1\nUseDefaultTemplates=1\nFileExtension=htm\n'
                'HyperlinkConstants=1\nHyperlinkFields=1\nHyperlinkOperators=1\nHyperlinkProperties=1\n'
                'HyperlinkSubprogs=1\nHyperlinkTypes=1\nHyperlinkVariables=1\nKeepXML=0\n\n'
                '[Project]\nPath=Gen.dpr\nSearchDirs=\n\n[Parser]\nCompiler=119\n' % units)
    return 0


if __name__ == '__main__':
    sys.exit(main())

#!/usr/bin/env python3
"""Lists the functions of the browser game that can be on the stack while it
waits, one a line, for Asyncify's ASYNCIFY_ONLY: only they are made able to
suspend, which keeps the download small.

    waiting_functions.py MODULE.wat [WAITING_IMPORT...] > list.txt

MODULE.wat is the module in text form (wasm-dis) with its function names, linked
as the game is but with nothing made able to suspend, so that its code is what
Asyncify sees.  A function waits when it is on a chain of calls from main to one
of the waiting imports (by default the page's wait, its Web Lock and the
fetch of the dealer module).  Only main
starts a wait: the page's other calls into the module (saving the last game, in
the single-file page filming it) run to their end before the page reads what they
return, so what only they reach never suspends.  Calls are followed as the code
makes them:
  - a direct call, or a call through invoke_* (the way C++ exceptions come back)
    of a function named by its table index, reaches that function;
  - a call through a pointer read from an object's vtable (the pointer loaded
    from a pointer, at an offset) reaches every function of the same type that
    a vtable holds at that offset, of the vtables whose objects can exist: those
    whose address the code reached so far holds (the constructors store it) or
    a static object in memory does;
  - a call through a slot of a vtable picked at run time reaches every function
    of that type in those vtables;
  - a call through a pointer handed in as an argument (the optimiser merges
    look-alike functions into one that takes the function to call) reaches what
    each caller hands in, and one of two pointers (a select) either;
  - any other call through a pointer reaches every function of that type in the
    table;
  - but the handlers that the C++ library calls through pointers of its own (the
    one operator new calls when memory runs out, the one std::terminate calls)
    are its defaults, which never wait, unless the module can set them
    (std::set_new_handler, std::set_terminate).
So the list errs only towards too many functions, never too few."""

import collections
import re
import sys

DEFAULT_WAITS = ['js_wait', 'js_store_hold', 'js_deal']
# Called from the page's JavaScript for calls that pass 64-bit values through
# invoke_*: always able to suspend, like the calls they stand for.
ALWAYS = ['dynCall_*', 'legalstub$dynCall_*']

# The library's functions that call a handler through a pointer, and the
# function that would set the handler.
LIBRARY_HANDLERS = {
    'operator new(unsigned long)': 'std::set_new_handler(void (*)())',
    'std::__terminate(void (*)())': 'std::set_terminate(void (*)())',
}

INVOKE_TYPES = {'i': 'i32', 'j': 'i64', 'f': 'f32', 'd': 'f64'}


def unescape(name):
    return re.sub(r'\\([0-9a-f]{2})', lambda m: chr(int(m.group(1), 16)), name)


def signature(params, results):
    return (' '.join(params) or 'none') + ' -> ' + (' '.join(results) or 'none')


def value_types(text, kind):
    return ' '.join(re.findall(r'\(' + kind + r' (?:\$\S+ )?([a-z0-9 ]+)\)', text)).split()


def invoke_signature(name):
    """The type of the functions that invoke_<letters> calls."""
    letters = name.split('invoke_', 1)[1]
    results = [] if letters[0] == 'v' else [INVOKE_TYPES[letters[0]]]
    return signature([INVOKE_TYPES[c] for c in letters[1:]], results)


def operands(lines, i):
    """The operands of the expression that opens on line i, as one line of text each."""
    text = []
    depth = 0
    j = i
    while True:
        text.append(lines[j].strip())
        depth += lines[j].count('(') - lines[j].count(')')
        if depth <= 0:
            break
        j += 1
    _, found = split_operands(re.sub(r'\s*\)', ')', ' '.join(text)))
    return [op for op in found if not op.startswith('(type ')]


def split_operands(expr):
    """The head and the operands of one expression in text form."""
    inner = expr[1:-1]
    head = inner.split(' ', 1)[0]
    found = []
    depth = 0
    begin = 0
    for k, c in enumerate(inner):
        if c == '(':
            if depth == 0:
                begin = k
            depth += 1
        elif c == ')':
            depth -= 1
            if depth == 0:
                found.append(inner[begin:k + 1])
    return head, found


def pointer_origins(expr, assigned, params):
    """Where a called pointer may come from, a set of: ('slot', offset) for a
    vtable slot, ('slots',) for a vtable slot picked at run time, ('param', n) for
    the function's argument n, ('index', n) for the table index n, and None for
    not known; ('vtable',) for what a local holds that was read from the start of
    an object (a vtable's address, which a load at an offset then calls from)."""
    m = re.match(r'\(i32\.load(?: offset=(\d+))? \(i32\.load(?: offset=0)? .*\)\)$', expr)
    if m:
        return {('slot', int(m.group(1) or 0))}
    m = re.match(r'\(i32\.load(?: offset=(\d+))? \(local\.get \$(\d+)\)\)$', expr)
    if m and ('vtable',) in assigned.get(int(m.group(2)), ()):
        return {('slot', int(m.group(1) or 0))}
    if re.match(r'\(i32\.load(?: offset=0)? \((?:local\.get|local\.tee|i32\.load) .*\)\)$', expr):
        return {('vtable',)}
    if re.match(r'\(i32\.load \(i32\.add \(i32\.load .*\) \(i32\.shl .*\)\)\)$', expr):
        return {('slots',)}
    m = re.match(r'\(i32\.const (\d+)\)$', expr)
    if m:
        return {('index', int(m.group(1)))}
    m = re.match(r'\(local\.get \$(\d+)\)$', expr)
    if m:
        local = int(m.group(1))
        if local in assigned:
            return assigned[local]
        if local < params:
            return {('param', local)}
        return {None}
    if expr.startswith('(select '):
        _, ops = split_operands(expr)
        if len(ops) == 3:
            return pointer_origins(ops[0], assigned, params) | pointer_origins(ops[1], assigned, params)
    if expr.startswith('(local.tee '):
        _, ops = split_operands(expr)
        if len(ops) == 1:
            return pointer_origins(ops[0], assigned, params)
    return {None}


def computed_with(head, position):
    """Whether operand `position` of an expression `head` is only computed with:
    an address to read or write at, or a number to add, compare, shift..."""
    kind, _, operation = head.partition('.')
    if kind not in ('i32', 'i64', 'f32', 'f64'):
        return False
    if operation.startswith('store'):
        return position == 0
    return not operation.startswith('const')


def data_bytes(text):
    out = bytearray()
    i = 0
    while i < len(text):
        if text[i] == '\\':
            pair = text[i + 1:i + 3]
            if re.fullmatch(r'[0-9a-f]{2}', pair):
                out.append(int(pair, 16))
                i += 3
                continue
            out.append(ord({'n': '\n', 't': '\t'}.get(text[i + 1], text[i + 1])))
            i += 2
            continue
        out += text[i].encode('utf-8')
        i += 1
    return bytes(out)


class Module:
    def __init__(self, lines):
        self.types = {}
        self.function_type = {}
        self.param_count = {}
        self.imports = set()
        self.table = {}
        self.memory = {}
        self.calls = collections.defaultdict(set)         # caller -> callees
        self.pointer_calls = collections.defaultdict(list)  # caller -> [(type, origin)]
        self.arguments = collections.defaultdict(list)    # callee -> [(caller, operands)]
        self.constants = collections.defaultdict(set)     # function -> the i32 values its code hands on
        self.lowest_address = 0
        current = None
        assigned = {}
        for i, line in enumerate(lines):
            s = line.strip()
            if line.startswith(' (type '):
                m = re.match(r'\(type \$(\S+) \(func(.*)\)\)$', s)
                if m:
                    self.types[m.group(1)] = signature(value_types(m.group(2), 'param'),
                                                       value_types(m.group(2), 'result'))
            elif line.startswith(' (import '):
                m = re.match(r'\(import "[^"]*" "[^"]*" \(func \$(\S+)', s)
                if m:
                    self.imports.add(m.group(1))
            elif line.startswith(' (func '):
                m = re.match(r'\(func \$(\S+)(.*)$', s)
                current = m.group(1)
                params = value_types(m.group(2), 'param')
                self.function_type[current] = signature(params, value_types(m.group(2), 'result'))
                self.param_count[current] = len(params)
                assigned = {}
                open_expressions = []
            elif line.startswith(' (elem '):
                m = re.match(r'\(elem \(i32\.const (\d+)\)(.*)\)$', s)
                for k, name in enumerate(re.findall(r'\$(\S+)', m.group(2))):
                    self.table[int(m.group(1)) + k] = name
            elif line.startswith(' (data '):
                m = re.match(r'\(data (?:\$\S+ )?\(i32\.const (\d+)\) "(.*)"\)$', s)
                if m:
                    self.memory[int(m.group(1))] = data_bytes(m.group(2))
                    if not self.lowest_address or int(m.group(1)) < self.lowest_address:
                        self.lowest_address = int(m.group(1))
            elif current is not None:
                self._constant(line, s, current, open_expressions)
                self._code(lines, i, s, current, assigned)

    def _constant(self, line, s, current, open_expressions):
        """Keeps the constants that the code stores, passes, sets or returns: a
        vtable's or a function's address is one of them, a number that the code
        only adds, compares or reads memory at is not, nor the table index that
        an invoke_* call is handed (a call of that function, followed as one).
        open_expressions: the [indentation, head, operands so far] of the
        expressions around the line."""
        if not s.startswith('('):
            return
        indent = len(line) - len(s)
        while open_expressions and open_expressions[-1][0] >= indent:
            open_expressions.pop()
        head = s[1:].split(' ', 1)[0].rstrip(')')
        if head == 'call' and re.match(r'\(call \$invoke_', s):
            head = 'invoke'
        if open_expressions:
            outer = open_expressions[-1]
            position = outer[2]
            outer[2] += 1
            if head == 'i32.const' and not (computed_with(outer[1], position) or (outer[1] == 'invoke' and position == 0)):
                self.constants[current].add(int(s.split(' ')[1].rstrip(')')))
        if s.count('(') > s.count(')'):
            open_expressions.append([indent, head, 0])

    def _code(self, lines, i, s, current, assigned):
        m = re.match(r'\(local\.(?:set|tee) \$(\d+)$', s)
        if m:
            ops = operands(lines, i)
            assigned[int(m.group(1))] = pointer_origins(ops[0], assigned, self.param_count[current]) if ops else {None}
            return
        m = re.match(r'\(call \$(\S+?)\)?$', s)
        if m:
            callee = m.group(1)
            ops = operands(lines, i)
            if callee in self.imports and 'invoke_' in callee:
                number = re.match(r'\(i32\.const (\d+)\)$', ops[0])
                if number:
                    target = self.table.get(int(number.group(1)))
                    self.calls[current].add(target)
                    self.arguments[target].append((current, ops[1:]))
                else:
                    origins = pointer_origins(ops[0], assigned, self.param_count[current])
                    self.pointer_calls[current].append((invoke_signature(callee), origins))
            else:
                self.calls[current].add(callee)
                self.arguments[callee].append((current, ops))
            return
        m = re.match(r'\(call_indirect (?:\$\S+ )?\(type \$(\S+)\)', s)
        if m:
            ops = operands(lines, i)
            origins = pointer_origins(ops[-1], assigned, self.param_count[current])
            self.pointer_calls[current].append((self.types[m.group(1)], origins))

    def image(self):
        """The memory's first contents as (address of the first word, [words]):
        the data segments in place, zero between them (the optimiser leaves runs
        of zeros out of the segments, a vtable's offset to the top and its empty
        type information among them)."""
        if not self.memory:
            return 0, []
        start = min(self.memory) // 4 * 4
        end = max(base + len(data) for base, data in self.memory.items())
        contents = bytearray(end - start + 3)
        for base, data in self.memory.items():
            contents[base - start:base - start + len(data)] = data
        return start, [int.from_bytes(contents[k:k + 4], 'little') for k in range(0, end - start, 4)]

    def vtables(self):
        """The address of each vtable's first slot (what an object of its class
        holds) -> [(offset, function)].  A vtable is a run of table indices after
        the offset to the top of the object (zero, or negative for a base's vtable
        inside a derived one's) and the type information's address (or zero)."""
        found = {}
        start_address, words = self.image()
        start = None
        for k, word in enumerate(words):
            if word not in self.table:
                start = None
                continue
            if start is None:
                if k < 2 or not (words[k - 2] == 0 or words[k - 2] >= 1 << 31):
                    continue
                if words[k - 1] != 0 and words[k - 1] < self.lowest_address:
                    continue
                start = k
                slots = found[start_address + 4 * k] = []
            slots.append((4 * (k - start), self.table[word]))
        return found

    def static_words(self, vtables):
        """Every aligned word of the memory's first contents outside the vtables:
        a static object's vtable pointer is one of them, and so is a function
        pointer kept in a static table."""
        inside = {address + offset for address, held in vtables.items() for offset, _ in held}
        start_address, words = self.image()
        return {word for k, word in enumerate(words) if start_address + 4 * k not in inside}

    def call_graph(self, vtables, taken):
        """Who calls whom, where a call through a vtable reaches only the given
        vtables (address -> slots), and any other call through a pointer only
        the functions of their slots and those whose table index some code or
        static table holds (taken)."""
        of_type = collections.defaultdict(set)
        for index, name in self.table.items():
            if index in taken:
                of_type[self.function_type.get(name)].add(name)
        slots = collections.defaultdict(set)
        for held in vtables.values():
            for offset, name in held:
                slots[(self.function_type.get(name), offset)].add(name)
                of_type[self.function_type.get(name)].add(name)
        edges = collections.defaultdict(set)
        for caller, callees in self.calls.items():
            edges[caller] |= callees - {None}
        any_slot = collections.defaultdict(set)
        for (kind, _), names in slots.items():
            any_slot[kind] |= names
        defined = {unescape(name) for name in self.function_type}
        default_handlers = {name for name, setter in LIBRARY_HANDLERS.items() if setter not in defined}
        for caller, calls in self.pointer_calls.items():
            if unescape(caller) in default_handlers:
                continue
            for kind, origins in calls:
                for origin in origins:
                    if origin is None or origin[0] == 'vtable':
                        edges[caller] |= of_type[kind]
                    elif origin[0] == 'slot':
                        edges[caller] |= slots[(kind, origin[1])]
                    elif origin[0] == 'slots':
                        edges[caller] |= any_slot[kind]
                    elif origin[0] == 'index':
                        edges[caller].add(self.table.get(origin[1], None))
                    else:
                        # (the function that calls the pointer is on the stack too)
                        for outer, ops in self.arguments[caller]:
                            given = origin[1] < len(ops) and re.match(r'\(i32\.const (\d+)\)$', ops[origin[1]])
                            if given and int(given.group(1)) in self.table:
                                handed = {self.table[int(given.group(1))]}
                            else:
                                handed = of_type[kind]
                            edges[outer] |= handed
                            edges[caller] |= handed
        for caller in edges:
            edges[caller].discard(None)
        return edges


    def reachable(self, roots):
        """The functions that a run from the roots can call, and the call graph
        as far as it goes: the vtables that count are those of the objects that
        code can make, which grow with what it reaches."""
        vtables = self.vtables()
        statics = self.static_words(vtables)
        made = {address for address in vtables if address in statics}
        held = set()
        while True:
            taken = {index for index in self.table if index in statics or index in held}
            edges = self.call_graph({address: vtables[address] for address in made}, taken)
            reached = set(roots)
            todo = list(roots)
            while todo:
                for callee in edges.get(todo.pop(), ()):
                    if callee not in reached:
                        reached.add(callee)
                        todo.append(callee)
            held = set().union(*(self.constants[name] for name in reached))
            more = made | {address for address in vtables if address in held}
            if more == made and taken == {index for index in self.table if index in statics or index in held}:
                return reached, edges
            made = more


def waiting_functions(lines, waits):
    module = Module(lines)
    # (the static objects' constructors run before main, and make objects it uses)
    starts = [name for name in module.function_type if name == 'main' or name == '__wasm_call_ctors']
    reached, edges = module.reachable(starts)
    callers = collections.defaultdict(set)
    for caller, callees in edges.items():
        if caller in reached:
            for callee in callees:
                callers[callee].add(caller)
    found = set(waits)
    todo = list(waits)
    while todo:
        for caller in callers[todo.pop()]:
            if caller not in found:
                found.add(caller)
                todo.append(caller)
    return sorted(unescape(name) for name in found - set(waits))


def main():
    with open(sys.argv[1], encoding='utf-8') as module:
        lines = module.read().split('\n')
    names = waiting_functions(lines, sys.argv[2:] or DEFAULT_WAITS)
    if not any(name.startswith('main') for name in names):
        sys.exit('waiting_functions.py: no way from main to a wait was found in ' + sys.argv[1])
    for name in ALWAYS + names:
        # A second function of the same name (a class's two destructors) is
        # name.1 in the text form: the pattern takes both.  emcc reads any other
        # dot in a name as a space ("(.llvm.merged)" after the optimiser folded
        # look-alike functions): a pattern stands in for it too.
        print(re.sub(r'\.\d+$', '*', name).replace('.', '*'))


if __name__ == '__main__':
    main()

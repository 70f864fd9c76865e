# The bridge between the bill printer and LibreOffice Calc: a small UNO client the printing
# library starts once per run and talks to over its standard input and output, one JSON object a
# line each way. It starts its own headless Calc (soffice.bin) on a private profile in the work
# folder it is given, so a Calc the operator has open is never touched, and ties that process's
# life to its own: when the bridge dies, killed by the library after a time-out or by anything
# else, Calc dies with it. The library removes the work folder and the named pipes (given
# pipe-base-n) once the bridge has ended.
#
# Arguments: soffice.bin, start time-out in seconds, work folder, pipe base name.
#
# Requests: {"op": "start"}, {"op": "open", "path"}, {"op": "sheet", "doc", "index"},
# {"op": "set", "doc", "sheet", "address", "value"}, {"op": "print", "doc", "printer"},
# {"op": "pdf", "doc", "file"}, {"op": "close", "doc"}; the end of the input closes Calc and ends
# the bridge. Answers: {"ok": true, ...} or {"ok": false, "number", "description", "lost"}; "lost"
# says the application went away and is started again by the next "start".

import ctypes
import json
import os
import select
import shutil
import signal
import subprocess
import sys
import time

# The protocol owns file descriptor 1; anything a library prints goes to standard error instead.
_answers = os.fdopen(os.dup(1), "w", encoding="utf-8", buffering=1)
os.dup2(2, 1)

_libc = ctypes.CDLL(None, use_errno=True)
PR_SET_PDEATHSIG = 1
# soffice.bin asks to be started again (as its launcher would) after it set up a new profile.
RESTART_EXIT_CODE = 81


def pause(seconds):
    # select's relative time-out passes every clock interposer unchanged; time.sleep's absolute
    # clock_nanosleep fails with EINVAL under libfaketime when it leaves the monotonic clock alone.
    select.select([], [], [], seconds)


def ended_within(process, seconds):
    deadline = time.monotonic() + seconds
    while process.poll() is None:
        if time.monotonic() > deadline:
            return False
        pause(0.05)
    return True


def die_with_parent():
    _libc.prctl(PR_SET_PDEATHSIG, signal.SIGKILL)


die_with_parent()
if os.getppid() == 1:
    sys.exit(1)

try:
    import uno
    from com.sun.star.beans import PropertyValue
    from com.sun.star.connection import NoConnectException
    from com.sun.star.lang import DisposedException
    from com.sun.star.uno import Exception as UnoException
except ImportError as e:
    _answers.write(json.dumps({"ok": False, "number": 429, "description": str(e), "lost": True}) + "\n")
    sys.exit(1)


class Failure(Exception):
    def __init__(self, number, description, lost=False):
        super().__init__(description)
        self.number = number
        self.description = description
        self.lost = lost


def props(**values):
    result = []
    for name, value in values.items():
        p = PropertyValue()
        p.Name = name
        p.Value = value
        result.append(p)
    return tuple(result)


def pipe_socket(pipe):
    # Where the application keeps the named pipe it accepts on; it is left behind when the
    # application is killed.
    return "/tmp/OSL_PIPE_%d_%s" % (os.getuid(), pipe)


class Calc:
    def __init__(self, program, start_timeout, workdir, pipe_base):
        self.program = program
        self.start_timeout = start_timeout
        self.workdir = workdir
        self.pipe_base = pipe_base
        self.pipe = None
        self.process = None
        self.desktop = None
        self.docs = {}
        self.next_doc = 1
        self.starts = 0

    def alive(self):
        return self.process is not None and self.process.poll() is None and self.desktop is not None

    def answers(self):
        # A connection that broke with the application fails any call at once, also while the
        # killed process is not yet gone from the process table.
        if not self.alive():
            return False
        try:
            self.desktop.getComponents()
            return True
        except Exception:
            return False

    def launch(self, profile, pipe):
        return subprocess.Popen(
            [self.program, "--headless", "--invisible", "--nologo", "--norestore", "--nodefault",
             "--nolockcheck", "--nofirststartwizard", "-env:UserInstallation=" + uno.systemPathToFileUrl(profile),
             "--accept=pipe,name=%s;urp;StarOffice.ComponentContext" % pipe],
            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
            preexec_fn=die_with_parent, close_fds=True)

    def start(self):
        if self.alive():
            return
        self.stop()
        self.starts += 1
        profile = os.path.join(self.workdir, "profile")
        pipe = self.pipe = "%s-%d" % (self.pipe_base, self.starts)
        local = uno.getComponentContext()
        resolver = local.ServiceManager.createInstanceWithContext("com.sun.star.bridge.UnoUrlResolver", local)
        deadline = time.monotonic() + self.start_timeout
        self.process = self.launch(profile, pipe)
        while True:
            try:
                context = resolver.resolve("uno:pipe,name=%s;urp;StarOffice.ComponentContext" % pipe)
                break
            except NoConnectException:
                pass
            code = self.process.poll()
            if code == RESTART_EXIT_CODE:
                self.process = self.launch(profile, pipe)
            elif code is not None:
                self.process = None
                raise Failure(429, "The spreadsheet application ended while starting (exit code %d)" % code, True)
            if time.monotonic() > deadline:
                self.stop()
                raise Failure(429, "The spreadsheet application did not start in time", True)
            pause(0.1)
        self.desktop = context.ServiceManager.createInstanceWithContext("com.sun.star.frame.Desktop", context)

    def stop(self):
        for doc_id in list(self.docs):
            self.close(doc_id)
        if self.desktop is not None:
            try:
                self.desktop.terminate()
            except Exception:
                pass
        self.desktop = None
        if self.process is not None:
            if not ended_within(self.process, 15):
                self.process.kill()
                self.process.wait()
        self.process = None

    def lost(self):
        # Whatever state the application is in, it is of no further use: the next "start" begins
        # a new one.
        if self.process is not None and self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        if self.pipe is not None:
            remove(pipe_socket(self.pipe))
        self.process = None
        self.desktop = None
        for doc in self.docs.values():
            remove(doc["work"])
        self.docs.clear()

    def doc(self, request):
        doc = self.docs.get(request.get("doc"))
        if doc is None:
            raise Failure(91, "Object variable or With block variable not set")
        return doc

    def open(self, request):
        path = request["path"]
        if not os.path.isfile(path):
            raise Failure(1004, "'%s' could not be found." % os.path.basename(path))
        if not self.alive():
            raise Failure(462, "The remote server machine does not exist or is unavailable", True)
        # The bill is filled in on a copy: the template stays as it is on disk, and no lock file
        # appears beside it.
        work = os.path.join(self.workdir, "bill-%d%s" % (self.next_doc, os.path.splitext(path)[1]))
        shutil.copyfile(path, work)
        try:
            model = self.desktop.loadComponentFromURL(
                uno.systemPathToFileUrl(work), "_blank", 0, props(Hidden=True, MacroExecutionMode=0, UpdateDocMode=0))
        except UnoException:
            remove(work)
            raise
        if model is None or not model.supportsService("com.sun.star.sheet.SpreadsheetDocument"):
            if model is not None:
                model.close(True)
            remove(work)
            raise Failure(1004, "'%s' is not a workbook the application can open." % os.path.basename(path))
        doc_id = self.next_doc
        self.next_doc += 1
        self.docs[doc_id] = {"model": model, "work": work}
        return {"doc": doc_id}

    def sheet(self, request):
        sheets = self.doc(request)["model"].getSheets()
        index = request["index"]
        if index < 1 or index > sheets.getCount():
            raise Failure(9, "Subscript out of range")
        return {}

    def set(self, request):
        sheet = self.doc(request)["model"].getSheets().getByIndex(request["sheet"] - 1)
        try:
            cells = sheet.getCellRangeByName(request["address"])
        except UnoException:
            cells = None
        if cells is None:
            raise Failure(1004, "Method 'Range' of object '_Worksheet' failed")
        # Written as text, so the cell shows the value exactly as the bill carries it. A value of
        # several lines (times or goods one under the other) shows them all, each line whole: the
        # cell breaks only at the bill's own line ends (Calc shows those in a cell that does not
        # wrap), a line wider than the cell is printed smaller rather than broken or cut at the
        # next cell, and the row takes the height the lines need, whatever the template set.
        value = request["value"]
        lines = "\n" in value
        area = cells.getRangeAddress()
        for column in range(area.EndColumn - area.StartColumn + 1):
            for row in range(area.EndRow - area.StartRow + 1):
                cell = cells.getCellByPosition(column, row)
                cell.setString(value)
                if lines:
                    cell.IsTextWrapped = False
                    cell.ShrinkToFit = True
        if lines:
            cells.getRows().OptimalHeight = True
        return {}

    def print(self, request):
        model = self.doc(request)["model"]
        model.setPrinter(props(Name=request["printer"]))
        model.print(props(Wait=True))
        return {}

    def pdf(self, request):
        model = self.doc(request)["model"]
        model.storeToURL(uno.systemPathToFileUrl(request["file"]), props(FilterName="calc_pdf_Export"))
        return {}

    def close(self, doc_id):
        doc = self.docs.pop(doc_id, None)
        if doc is None:
            return {}
        try:
            doc["model"].close(True)
        except Exception:
            try:
                doc["model"].dispose()
            except Exception:
                pass
        remove(doc["work"])
        return {}

    def quit(self):
        self.stop()


def remove(path):
    try:
        os.remove(path)
    except OSError:
        pass


def answer(values):
    _answers.write(json.dumps(values) + "\n")


def main():
    calc = Calc(sys.argv[1], float(sys.argv[2]), sys.argv[3], sys.argv[4])
    operations = {
        "start": lambda r: (calc.start(), {"pid": calc.process.pid})[1],
        "open": calc.open,
        "sheet": calc.sheet,
        "set": calc.set,
        "print": calc.print,
        "pdf": calc.pdf,
        "close": lambda r: calc.close(r.get("doc")),
    }
    try:
        for line in iter(sys.stdin.readline, ""):
            try:
                request = json.loads(line)
                result = operations[request["op"]](request)
                result["ok"] = True
                answer(result)
            except Failure as e:
                if e.lost:
                    calc.lost()
                answer({"ok": False, "number": e.number, "description": e.description, "lost": e.lost})
            except Exception as e:
                # A call the application could not answer: when it is gone (crashed, killed), it
                # is started again for the next bill.
                gone = isinstance(e, DisposedException) or not calc.answers()
                if gone:
                    calc.lost()
                    answer({"ok": False, "number": 462, "lost": True,
                            "description": "The remote server machine does not exist or is unavailable"})
                elif isinstance(e, UnoException):
                    answer({"ok": False, "number": 1004, "lost": False, "description": e.Message or type(e).__name__})
                else:
                    answer({"ok": False, "number": 5, "lost": False, "description": "%s: %s" % (type(e).__name__, e)})
    finally:
        calc.quit()


main()

"""Designed exceptions: tests of CPython 2.7's suite that cannot pass inside
qorhost because of what "game" is by design. Each is left out with its
reason; README.md beside this file lists them. Keyed by regression module, then test id."""
import sys

STDERR = ("standard error is \"game\": what python writes there (tracebacks, "
          "usage messages, warnings) reaches standard output")
NOT_A_FILE = ("sys.stdin and sys.stdout are the module \"game\": readline, write, "
              "isatty and flush only, no read, fileno, readinto or with-block, "
              "and print writes str() of an object, as to any non-file")
READLINE = "\"game\"'s readline drops the newline: a blank input line reads as the end"
NO_ENCODING = "\"game\" has no encoding: PYTHONIOENCODING cannot reach it"


def _ids(prefix, reason, names):
    return dict((prefix + "." + n, reason) for n in names)


_SUBPROCESS_BOTH = ["test_communicate", "test_communicate_pipe_buf", "test_writes_before_communicate",
                    "test_stdout_filedes_of_stdout"]
_SUBPROCESS_STDERR = ["test_communicate_stderr", "test_stderr_filedes", "test_stderr_fileobj",
                      "test_stderr_pipe"]

LEFT_OUT = {
    "test_calendar": _ids("test.test_calendar.CommandLineTestCase", STDERR, [
        "test_html_output_year_css", "test_illegal_arguments", "test_option_encoding",
        "test_option_lines", "test_option_locale", "test_option_months", "test_option_spacing",
        "test_option_type", "test_option_width"]),
    "test_cmd_line_script": _ids("test.test_cmd_line_script.CmdLineTest", STDERR, [
        "test_dash_m_error_code_is_one", "test_dash_m_errors", "test_dash_m_init_traceback",
        "test_dash_m_main_traceback"]),
    "test_compile": _ids("test.test_compile.TestSpecifics", STDERR,
                         ["test_yet_more_evil_still_undecodable"]),
    "test_cprofile": _ids("test.test_cprofile.TestCommandLine", STDERR, ["test_sort"]),
    "test_descr": _ids("test.test_descr.ClassPropertiesAndMethods", NOT_A_FILE, ["test_recursions_1"]),
    "test_json": dict(
        _ids("json.tests.test_tool.TestTool", NOT_A_FILE, ["test_infile_stdout", "test_stdin_stdout"])),
    "test_os": _ids("test.test_os.URandomTests", STDERR, ["test_urandom_subprocess"]),
    "test_pdb": _ids("test.test_pdb.PdbTestCase", READLINE, ["test_issue13183"]),
    "test_str": _ids("test.test_str.StrTest", NOT_A_FILE, ["test_buffer_is_readonly"]),
    "test_subprocess": dict(
        list(_ids("test.test_subprocess.ProcessTestCase", NOT_A_FILE, _SUBPROCESS_BOTH).items()) +
        list(_ids("test.test_subprocess.ProcessTestCaseNoPoll", NOT_A_FILE, _SUBPROCESS_BOTH).items()) +
        list(_ids("test.test_subprocess.ProcessTestCase", STDERR, _SUBPROCESS_STDERR).items()) +
        list(_ids("test.test_subprocess.ProcessTestCaseNoPoll", STDERR, _SUBPROCESS_STDERR).items()) +
        list(_ids("test.test_subprocess.POSIXProcessTestCase", STDERR, [
            "test_close_fd_0", "test_close_fd_1", "test_close_fd_2", "test_close_fds_0_1",
            "test_close_fds_0_1_2", "test_close_fds_0_2", "test_close_fds_1_2", "test_send_signal",
            "test_swap_fds"]).items())),
    "test_sys": dict(
        list(_ids("test.test_sys.SysModuleTest", STDERR, ["test_exit"]).items()) +
        list(_ids("test.test_sys.SysModuleTest", NO_ENCODING, ["test_ioencoding"]).items())),
    "test_threading": _ids("test.test_threading.ThreadingExceptionTests", STDERR, [
        "test_print_exception", "test_print_exception_stderr_is_none_1"]),
    "test_zipfile": _ids("test.test_zipfile.CommandLineTest", STDERR, ["test_test_command"]),
}

# Python 2.5's own suite, where its tests differ from 2.7's.
LEFT_OUT_25 = {
    "test_file": _ids("test.test_file.OtherFileTests", NOT_A_FILE, ["testStdin"]),
    "test_subprocess": _ids("test.test_subprocess.ProcessTestCase", NOT_A_FILE,
                            ["test_no_leaking"]),
}
# On Windows the suite's children set their standard output to binary mode
# first (msvcrt.setmode(sys.stdout.fileno(), ...)), which "game" cannot give.
# And 2.5's fd-leak test counts the files of '/proc/<pid>/fd', which wine
# maps to the Linux process that happens to carry the Windows process's
# number: another program's files, there one moment and gone the next.
NOT_OUR_PROC = ("under wine '/proc/<pid>/fd' is the folder of whichever Linux process has the "
                "Windows process's number")
LEFT_OUT_WINDOWS = {
    "test_subprocess": dict(
        _ids("test.test_subprocess.ProcessTestCase", NOT_A_FILE,
             ["test_universal_newlines", "test_universal_newlines_communicate"]),
        **_ids("test.test_subprocess.ProcessTestCase", NOT_OUR_PROC,
               ["test_communicate_pipe_fd_leak"])),
}
# 2.5's test_descr is one function, not test cases: its print-recursion check
# prints to what test_support's get_original_stdout gives, which inside the
# host is "game". It is given a real file instead, with this reason.
REAL_STDOUT_25 = {"test_descr": NOT_A_FILE}


def left_out(module):
    chosen = dict(LEFT_OUT.get(module, {}))
    if sys.version_info < (2, 6):
        chosen.update(LEFT_OUT_25.get(module, {}))
    if sys.platform == "win32":
        chosen.update(LEFT_OUT_WINDOWS.get(module, {}))
    return chosen

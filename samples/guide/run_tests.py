"""Runs every test under tests/:  qorhost run_tests.py"""
import qortest

qortest.discover("tests")

# Cross-build of Python 2.5 for 32-bit Windows with Debian's mingw-w64, from
# an unpacked source tree in $(SRC): the core as python25.dll (the file list
# of PCbuild/pythoncore.vcproj), python.exe, and the extension modules the
# tests import, as PCbuild builds them (.pyd files for DLLs/).
#   make -f python25-mingw.mk SRC=... -j N
SRC    ?= Python-2.5.6
CROSS  ?= i686-w64-mingw32-
CC      = $(CROSS)gcc
WINDRES = $(CROSS)windres
OBJ     = obj
CFLAGS ?= -O2 -g0
CFLAGS += -fno-strict-aliasing -fwrapv -w
CPPFLAGS = -DPy_BUILD_CORE -DNDEBUG -D_WIN32_WINNT=0x0501 -I$(SRC)/Include -I$(SRC)/PC -I$(SRC)/Python -Iinc

PYTHON_OBJS = $(addprefix Python/, asdl ast bltinmodule ceval codecs compile dynload_win \
  errors frozen future getargs getcompiler getcopyright getmtime getopt getplatform \
  getversion graminit import importdl marshal modsupport mysnprintf mystrtoul pyarena \
  pyfpe pystate pystrtod Python-ast pythonrun structmember symtable sysmodule thread traceback)
OBJECTS_OBJS = $(addprefix Objects/, abstract boolobject bufferobject cellobject classobject \
  cobject codeobject complexobject descrobject dictobject enumobject exceptions fileobject \
  floatobject frameobject funcobject genobject intobject iterobject listobject longobject \
  methodobject moduleobject object obmalloc rangeobject setobject sliceobject stringobject \
  structseq tupleobject typeobject unicodectype unicodeobject weakrefobject)
PARSER_OBJS = $(addprefix Parser/, acceler bitset firstsets grammar grammar1 listnode \
  metagrammar myreadline node parser parsetok tokenizer)
MODULE_OBJS = $(addprefix Modules/, _bisectmodule _codecsmodule _csv _functoolsmodule \
  _heapqmodule _hotshot _localemodule _lsprof _randommodule _sre _struct _typesmodule \
  _weakref arraymodule audioop binascii cmathmodule collectionsmodule cPickle cStringIO \
  datetimemodule errnomodule gcmodule getbuildinfo imageop itertoolsmodule main mathmodule \
  md5 md5module mmapmodule operator parsermodule posixmodule rgbimgmodule rotatingtree \
  sha256module sha512module shamodule signalmodule stropmodule symtablemodule threadmodule \
  timemodule xxsubtype yuvconvert zipimport zlibmodule \
  cjkcodecs/multibytecodec cjkcodecs/_codecs_cn cjkcodecs/_codecs_hk cjkcodecs/_codecs_iso2022 \
  cjkcodecs/_codecs_jp cjkcodecs/_codecs_kr cjkcodecs/_codecs_tw \
  zlib/adler32 zlib/compress zlib/crc32 zlib/deflate zlib/gzio zlib/infback zlib/inffast \
  zlib/inflate zlib/inftrees zlib/trees zlib/uncompr zlib/zutil)
PC_OBJS = $(addprefix PC/, config getpathp dl_nt import_nt msvcrtmodule _subprocess _winreg)

ALL_OBJS = $(addprefix $(OBJ)/, $(addsuffix .o, $(PYTHON_OBJS) $(OBJECTS_OBJS) $(PARSER_OBJS) \
  $(MODULE_OBJS) $(PC_OBJS))) $(OBJ)/python_nt.res.o

PYDS = DLLs/_testcapi.pyd DLLs/unicodedata.pyd DLLs/select.pyd DLLs/pyexpat.pyd DLLs/_socket.pyd

all: python25.dll python.exe $(PYDS)

$(OBJ)/%.o: $(SRC)/%.c inc/pythonnt_rc.h
	@mkdir -p $(dir $@)
	$(CC) $(CFLAGS) $(CPPFLAGS) -c $< -o $@

# getbuildinfo wants the build's date and number on the command line
$(OBJ)/Modules/getbuildinfo.o: CPPFLAGS += -DBUILD=1 -DDATE='"mingw-w64"' -DTIME='""'
# zlib is built in, as PCbuild does
$(OBJ)/Modules/zlibmodule.o: CPPFLAGS += -I$(SRC)/Modules/zlib

# what PC/make_versioninfo.c prints for 2.5.6 (FIELD3 = 6*1000 + 15*10 + 0)
inc/pythonnt_rc.h:
	@mkdir -p inc
	printf '#define FIELD3 6150\n#define MS_DLL_ID "2.5"\n#define PYTHON_DLL_NAME "python25.dll"\n' > $@

$(OBJ)/python_nt.res.o: $(SRC)/PC/python_nt.rc inc/pythonnt_rc.h
	$(WINDRES) -I$(SRC)/Include -I$(SRC)/PC -Iinc -i $< -o $@

python25.dll: $(ALL_OBJS)
	$(CC) -shared -o $@ $^ -Wl,--out-implib,libpython25.dll.a \
	  -static-libgcc -ladvapi32 -luser32 -lshell32 -lws2_32

python.exe: $(SRC)/Modules/python.c python25.dll
	$(CC) -O2 -I$(SRC)/Include -I$(SRC)/PC -o $@ $< libpython25.dll.a

# Extension modules: built as PCbuild builds them, against the DLL.
EXT_CFLAGS = -O2 -fno-strict-aliasing -fwrapv -w -DNDEBUG -I$(SRC)/Include -I$(SRC)/PC -static-libgcc
DLLs/%.pyd: $(SRC)/Modules/%module.c python25.dll
	@mkdir -p DLLs
	$(CC) $(EXT_CFLAGS) -shared -o $@ $< libpython25.dll.a -lws2_32
DLLs/unicodedata.pyd: $(SRC)/Modules/unicodedata.c python25.dll
	@mkdir -p DLLs
	$(CC) $(EXT_CFLAGS) -shared -o $@ $< libpython25.dll.a
DLLs/_socket.pyd: $(SRC)/Modules/socketmodule.c python25.dll
	@mkdir -p DLLs
	$(CC) $(EXT_CFLAGS) -shared -o $@ $< libpython25.dll.a -lws2_32
DLLs/_testcapi.pyd: $(SRC)/Modules/_testcapimodule.c python25.dll
	@mkdir -p DLLs
	$(CC) $(EXT_CFLAGS) -shared -o $@ $< libpython25.dll.a
EXPAT = -DHAVE_EXPAT_H -DXML_NS -DXML_DTD -DBYTEORDER=1234 -DXML_CONTEXT_BYTES=1024 -DXML_STATIC -DHAVE_MEMMOVE
DLLs/pyexpat.pyd: $(SRC)/Modules/pyexpat.c python25.dll
	@mkdir -p DLLs
	$(CC) $(EXT_CFLAGS) $(EXPAT) -I$(SRC)/Modules/expat -shared -o $@ $< \
	  $(addprefix $(SRC)/Modules/expat/, xmlparse.c xmlrole.c xmltok.c) libpython25.dll.a

clean:
	rm -rf $(OBJ) inc DLLs python25.dll libpython25.dll.a python.exe
.PHONY: all clean

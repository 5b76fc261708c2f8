# A speech server for Orca that plays nothing and writes down what it is
# given to say, one JSON string a line, in the file named by
# PDV_RECORDED_SPEECH: what the operator would hear, with no audio device and
# no speech daemon; each key Orca echoes is a {"key": NAME} line instead. Orca loads it by its module name ("speechServerFactory"
# in user-settings.conf) from the user's Orca folder, which it puts on its
# module path.

import json
import os

from orca import speechserver


class SpeechServer(speechserver.SpeechServer):
    _active = None

    @staticmethod
    def getFactoryName():
        return "Gravador (sem áudio)"

    @staticmethod
    def getSpeechServers():
        return [SpeechServer.getSpeechServer()]

    @staticmethod
    def getSpeechServer(info=None):
        if SpeechServer._active is None:
            SpeechServer._active = SpeechServer()
        return SpeechServer._active

    @staticmethod
    def shutdownActiveServers():
        if SpeechServer._active is not None:
            SpeechServer._active.shutdown()
        SpeechServer._active = None

    def __init__(self):
        super().__init__()
        path = os.environ.get("PDV_RECORDED_SPEECH")
        # Line-buffered: every utterance is in the file as it is said, for
        # the reader that waits on the file's growth.
        self._record = open(path, "a", buffering=1, encoding="utf-8") if path else None

    def _write(self, text):
        if self._record is not None and text:
            self._record.write(json.dumps(text, ensure_ascii=False) + "\n")

    def getInfo(self):
        return ["Gravador", "recorder"]

    def getVoiceFamilies(self):
        return []

    def speak(self, text=None, acss=None, interrupt=True):
        self._write(text)

    def speakCharacter(self, character, acss=None):
        self._write(character)

    def speakKeyEvent(self, event, acss=None):
        # Not an utterance: the mark of a key Orca took, so that a reader
        # tells what Orca said after the key from what it said before it.
        if self._record is not None:
            self._record.write(json.dumps({"key": event.getKeyName()}, ensure_ascii=False) + "\n")

    def sayAll(self, utteranceIterator, progressCallback):
        # Orca waits for each utterance's progress before it reads on.
        for context, _ in utteranceIterator:
            self._write(context.utterance)
            progressCallback(context, speechserver.SayAllContext.COMPLETED)

    def shutdown(self):
        if self._record is not None:
            self._record.close()
            self._record = None

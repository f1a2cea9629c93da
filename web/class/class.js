// What the class pages share: the WebSocket to the server (opened again when it drops, each time
// calling onOpen so that the page can join again), and small helpers that set text, never markup.
'use strict';

const ClassPage = {
  byId(id) { return document.getElementById(id); },

  setText(id, text) { ClassPage.byId(id).textContent = text; },

  status(text) { ClassPage.setText('status', text); },

  // Replaces the children of `list` with one element of `tag` per text.
  fillList(list, texts, tag = 'li') {
    list.replaceChildren(...texts.map((text) => {
      const item = document.createElement(tag);
      item.textContent = text;
      return item;
    }));
  },

  connect(onMessage, onOpen) {
    const scheme = location.protocol === 'https:' ? 'wss:' : 'ws:';
    const connection = { socket: null, wanted: true };
    let delay = 250;
    const open = () => {
      const socket = new WebSocket(`${scheme}//${location.host}/ws`);
      connection.socket = socket;
      socket.addEventListener('open', () => {
        delay = 250;
        onOpen();
        while (waiting.length) socket.send(JSON.stringify(waiting.shift()));
      });
      socket.addEventListener('message', (event) => {
        let message;
        try { message = JSON.parse(event.data); } catch (error) { return; }
        onMessage(message);
      });
      socket.addEventListener('close', (event) => {
        if (!connection.wanted) return;
        ClassPage.status(event.reason ? `Connection closed: ${event.reason}` : 'Connection lost: joining again...');
        if (event.code === 1008) return;  // closed by the server for a reason: do not hammer it
        setTimeout(open, delay);
        delay = Math.min(delay * 2, 5000);
      });
    };
    // What the page sends before the socket is open goes out once it is.
    const waiting = [];
    connection.send = (message) => {
      if (connection.socket && connection.socket.readyState === WebSocket.OPEN) connection.socket.send(JSON.stringify(message));
      else waiting.push(message);
    };
    // A locked phone or a page brought back to the front: make sure the connection is there.
    document.addEventListener('visibilitychange', () => {
      if (document.visibilityState === 'visible' && connection.socket &&
          connection.socket.readyState === WebSocket.CLOSED) open();
    });
    open();
    return connection;
  },

  letter(index) { return 'ABCD'[index] || '?'; },

  // The teacher's key, from the link's fragment (never sent in a request of the page itself).
  teacherKey() {
    const match = /key=([0-9a-f]{32})/.exec(location.hash);
    return match ? match[1] : '';
  },
};

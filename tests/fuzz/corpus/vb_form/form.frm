VERSION 5.00
Begin VB.Form frmMain 
   Caption         =   "Main ""Window"""
   Icon            =   "frmMain.frx":0000
   StartUpPosition =   3  'Windows Default
   BeginProperty Font 
      Name            =   "MS Sans Serif"
      Size            =   8.25
   EndProperty
   Begin VB.Frame fra 
      Caption         =   "Options"
      Begin VB.CheckBox chk 
         Caption         =   "&Save"
      End
   End
   Begin VB.CommandButton Command1 
      Caption         =   "OK"
      Index           =   1
   End
   Begin VB.Menu mnuFile 
      Caption         =   "&File"
      Begin VB.Menu mnuExit 
         Caption         =   "E&xit"
         Shortcut        =   ^Q
      End
   End
End
Attribute VB_Name = "frmMain"
Option Explicit

Private Sub Command1_Click(Index As Integer)
    MsgBox "Hello"
End Sub
